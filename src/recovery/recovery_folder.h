#pragma once
// The folder of recovery files. Each running editor has at most one file there, named for
// its session and locked (flock) for as long as that editor runs: a file nobody holds was
// left by an editor that ended without its user choosing to leave. A file is replaced
// whole: the new bytes go to a file beside it, reach the disk, and are renamed over it.
#include <string>

// Starts a session in `folder` ("" for none). Whatever an earlier session of this process
// held is let go, as if that editor had ended.
void StartRecoverySession(const std::string& folder);

// Replaces this session's file with `bytes`, making the folder if need be. False, with the
// old file (if any) kept, when anything fails.
bool WriteSessionFile(const std::string& bytes);
// Removes this session's file; true when none is left.
bool RemoveSessionFile();
bool SessionFileExists();

enum class Leftover {
    None,      // nothing that no running editor holds
    Readable,  // its bytes are in `bytes`
    Unreadable // not a regular file, or not one that can be read
};
// Finds the newest file that no running editor holds and takes hold of it.
Leftover ClaimNewestLeftover(std::string& bytes);
// What becomes of the file claimed: this session carries on with it, it is removed, or it
// is set aside with the ending ".bad" and never offered again.
void AdoptClaimedFile();
void RemoveClaimedFile();
void SetClaimedFileAside();
