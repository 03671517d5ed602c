#pragma once
// Reads or writes a field list in a binary archive (the in-memory copy of
// an identity). Only the values travel, in the order listed; fields kept
// only in the registry do not.

#include <vector>

#include "config/FieldWalker.h"

class CMemoryArchive;

class CArchiveFields : public IFieldWalker {
public:
    CArchiveFields(CMemoryArchive& archive, FieldDirection direction) : m_archive(archive), m_direction(direction) {}

    void Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue) override;
    void Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue, Scope scope) override;
    void Time(const wchar_t* name, SYSTEMTIME& value) override;
    void Password(const wchar_t* name, std::wstring& value) override;

private:
    bool Loading() const { return m_direction == FieldDirection::Load; }
    // An encrypted password or a time: a length, then the bytes.
    void Bytes(std::vector<BYTE>& bytes);

    CMemoryArchive& m_archive;
    FieldDirection m_direction;
};
