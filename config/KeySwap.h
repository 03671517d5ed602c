#pragma once
// Replaces a key of the program key as a whole, so that a program that dies
// half-way leaves either the old or the new content readable, never a mix
// or nothing:
//
//   1. Begin: the new content is written under a temporary sibling key
//      (the key's name + ".new"); the old key is untouched.
//   2. Commit: a completion mark (a DWORD value of the program key named
//      like the temporary key) says the temporary key is whole; then the
//      old key is deleted, the temporary one copied to the key's name, the
//      mark removed and the temporary key deleted.
//
// Recover, run before the key is read, finishes an interrupted commit: with
// the mark set, the temporary key is the valid content and the copy is
// done again; without it, a temporary key is an unfinished write (or the
// rest of a finished copy) and is deleted.
//
// Readers only ever see the key's own name; the temporary key and the mark
// exist only while a save runs or after it was interrupted.

#include <string>

class CKeySwap {
public:
    explicit CKeySwap(std::wstring keyName);

    const std::wstring& GetKeyName() const { return m_key; }
    const std::wstring& GetTemporaryName() const { return m_temporary; }

    // Finishes an interrupted commit, then removes a leftover temporary
    // key. True when the temporary key is ready to be written.
    bool Begin();
    // The temporary key is complete: swap it in. False when some step
    // failed; Recover completes the swap later.
    bool Commit();
    // Gives up the new content: deletes the temporary key.
    void Abandon();
    // Makes an interrupted save whole again (see above).
    void Recover();

    // The steps of Commit, one by one (tests interrupt between them).
    bool MarkComplete();
    bool ReplaceKey();
    bool ClearMark();
    bool DeleteTemporary();

private:
    bool IsMarked() const;

    std::wstring m_key;
    std::wstring m_temporary;
};
