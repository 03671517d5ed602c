#include "config/KeySwap.h"

#include "config/Registry.h"

CKeySwap::CKeySwap(std::wstring keyName) : m_key(std::move(keyName)), m_temporary(m_key + L".new") {}

bool CKeySwap::IsMarked() const
{
    return CRegistry::ReadNumber(L"", m_temporary, 0) != 0;
}

bool CKeySwap::Begin()
{
    Recover();
    return !CRegistry::SubKeyExists(L"", m_temporary);
}

bool CKeySwap::MarkComplete()
{
    return CRegistry::WriteNumber(L"", m_temporary, 1);
}

bool CKeySwap::ReplaceKey()
{
    return CRegistry::DeleteKey(L"", m_key) && CRegistry::CopyKey(L"", m_temporary, m_key);
}

bool CKeySwap::ClearMark()
{
    return CRegistry::DeleteValue(L"", m_temporary);
}

bool CKeySwap::DeleteTemporary()
{
    return CRegistry::DeleteKey(L"", m_temporary);
}

bool CKeySwap::Commit()
{
    // The mark must be gone before the temporary key is deleted: a partly
    // deleted temporary key must never count as the valid content.
    return MarkComplete() && ReplaceKey() && ClearMark() && DeleteTemporary();
}

void CKeySwap::Abandon()
{
    DeleteTemporary();
}

void CKeySwap::Recover()
{
    if (IsMarked()) {
        if (CRegistry::SubKeyExists(L"", m_temporary) && !ReplaceKey())
            return;   // keep the mark: the next attempt copies again
        ClearMark();
    }
    DeleteTemporary();
}
