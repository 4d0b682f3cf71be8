#pragma once
#include <string>

// Holds an exclusive lock on a data folder for a window's lifetime
// ("<folder>/overtake.lock", flock): a second window on the same folder is
// told so instead of playing against the first one's store. The lock goes
// with the process, however it ends.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False with the message when another process holds it (or the lock file
    // cannot be made, which is said but not held against the caller: true).
    bool take(const std::string& folder, std::string& error);

private:
    int fd_ = -1;
};
