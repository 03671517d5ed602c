#pragma once
// A copy in memory of one registry key with its values and sub-keys. A
// container keeps the keys of children it cannot load (a kind of item this
// build does not know) in this form and writes them back when it saves, so
// saving never loses them.

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CIniFile;
class CMemoryArchive;

class CRegTree {
public:
    // The key at the path (relative to the program key); null when it does
    // not exist.
    static std::unique_ptr<CRegTree> Read(std::wstring_view path);
    // Creates the key at the path and writes everything into it.
    bool Write(std::wstring_view path) const;

    // Writes the values to the current file section as the configuration
    // file stores them (numbers as integers, texts as texts, everything else
    // as binary letters), the sub-key names as "0", "1", ... and each
    // sub-key to the section of its name below.
    void SaveToFile(CIniFile& file) const;

    void WriteBinary(CMemoryArchive& archive) const;
    static std::unique_ptr<CRegTree> ReadBinary(CMemoryArchive& archive);

    // Same values and sub-keys, in whatever order; names ignore letter case.
    bool operator==(const CRegTree& other) const;

private:
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
        bool operator==(const Value&) const = default;
    };
    struct SubKey {
        std::wstring name;
        std::unique_ptr<CRegTree> tree;
    };

    static std::unique_ptr<CRegTree> ReadKey(HKEY key, int depth);
    bool WriteKey(HKEY key) const;

    std::vector<Value> m_values;
    std::vector<SubKey> m_subKeys;
};
