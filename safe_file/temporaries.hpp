// The temporary files a run has made and not yet put in place: named
// "<target>.<program>-XXXXXX" beside their target, locked while the run
// lives, removed by the run on every way out it can handle (its signal
// handlers call remove_temporaries_now), and, left by a run that was
// killed, removed by the next run of the program in that folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace safe_file {

/// "<target>.<program>-" : what mkstemp's six characters follow.
std::string temporary_prefix(const std::string& target, std::string_view program);

/// Keeps `path` in the list the signal-safe remover unlinks; false when the
/// list is full (the file is then only removed by its owner or a later run).
bool register_temporary(const std::string& path);
void unregister_temporary(const std::string& path);

/// Unlinks every temporary file this process still has on its list. Safe in
/// a signal handler: a program that catches a signal to end calls it there.
void remove_temporaries_now() noexcept;

/// Removes, in `folder` ("" for the current one), the files named
/// "*.<program>-XXXXXX" that are regular, this user's, a few seconds old and
/// held by no live run (their lock is free): left by runs that were killed.
/// Returns the names removed, as paths beside `folder`.
std::vector<std::string> remove_stale(const std::string& folder, std::string_view program);

/// remove_stale, each name removed told on standard error as
/// "<program>: removed NAME, a temporary file left by a run that ended".
void remove_stale_and_tell(const std::string& folder, std::string_view program);

/// A file-size limit (ulimit -f) then fails the write that passes it with
/// EFBIG, which the program reports, instead of ending it by SIGXFSZ.
void ignore_file_size_signal();

}  // namespace safe_file
