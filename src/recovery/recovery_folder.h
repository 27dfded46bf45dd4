#pragma once
// The folder of recovery files. Each running editor has at most one file there, named for
// its session and locked (flock) for as long as that editor runs: a file nobody holds was
// left by an editor that ended without its user choosing to leave. A file is replaced
// whole: the new bytes go to a file beside it, reach the disk, and are renamed over it.
//
// Where the folder takes no new entry (read-only, another user's), the session's own file
// is rewritten in place instead, and a file that cannot be removed is emptied: an empty
// file holds no work, and no start offers it.
#include <string>
#include <vector>

// Starts a session in `folder` ("" for none). Whatever an earlier session of this process
// held is let go, as if that editor had ended.
void StartRecoverySession(const std::string& folder);

// Replaces this session's file with `bytes`, making the folder if need be. 0, or the error
// (an errno value) of the step that failed, with the old file (if any) kept.
int WriteSessionFile(const std::string& bytes);
// Removes this session's file, or empties it; 0, or the error that left it holding work.
int RemoveSessionFile();
// True while this session's file holds work.
bool SessionFileExists();
// True when the folder, or the nearest of its parents that is there, belongs to another
// user: why a write may be refused.
bool FolderBelongsToAnotherUser();

// A file that no running editor holds, found at the start.
struct Leftover {
    enum Kind {
        Readable,  // its bytes are in `bytes`; held until it is dealt with or let go
        NotRecord, // not a regular file, or larger than any record
        Refused    // it could not be opened or read, for `error`; not held
    };
    std::string name;
    Kind kind;
    int error;
    std::string bytes;
};
// Takes hold of every file of the folder that no running editor holds, in the order of
// their names, and reads it; empty ones are removed on the way.
std::vector<Leftover> ClaimLeftovers();
// What becomes of a file claimed: this session carries on with it, it is removed (or, where
// it cannot be, emptied), or it is set aside with the ending ".bad" and never offered again.
// The last two give 0, or the error that left the file as it was.
void AdoptClaimedFile(const std::string& name);
int RemoveClaimedFile(const std::string& name);
int SetClaimedFileAside(const std::string& name);
// Lets go of every file claimed and not adopted, but `kept`.
void LetClaimedFilesGo(const std::string& kept = "");
