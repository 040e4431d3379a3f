#pragma once
// The SQLite file system through which a Harbormon store is opened. It is the default one,
// except in how the files of a database (the database itself, its journal, its write-ahead
// log) are opened: without waiting, and kept only when the descriptor opened is a regular file.
// A FIFO or a device put in a store's place, even between a look at the path and the open,
// is refused at once instead of holding the opening thread until a writer comes. (The shared
// memory file of a write-ahead log SQLite opens itself, for reading and writing and without
// following a link, which does not wait on a FIFO either.)
#include <cerrno>

// The name to open a store with (sqlite3_open_v2's last argument); registered, beside the
// default file system, on the first call. Null when SQLite has no default file system to
// build on.
const char* StoreFileSystemName();

// The system error of an open refused because the file is not a regular one, as
// sqlite3_system_errno reports it.
inline constexpr int kStoreFileNotRegular = ENXIO;
