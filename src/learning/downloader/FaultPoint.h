#pragma once
#include <functional>

// Named places in the downloader where the process may end at any moment (a phone
// ends an application whenever it likes): the files must be sound whatever point
// the run stopped at. A test process installs a handler that stops there (and is
// then killed); the application installs none, and reaching a point costs one
// atomic load.
namespace FaultPoint {
// The whole package is on disk and not yet unpacked.
inline constexpr const char *kPackageComplete = "package-complete";
// An entry of the package has been written into the temporary unpack folder.
inline constexpr const char *kUnpackEntryWritten = "unpack-entry-written";
// The total-size table has been written into its temporary file, not yet renamed into place.
inline constexpr const char *kTableBeforeCommit = "table-before-commit";

void reach(const char *name);
// Replaces the handler (empty: none). Called from whatever thread reaches a point.
void setHandler(std::function<void(const char *name)> handler);
}
