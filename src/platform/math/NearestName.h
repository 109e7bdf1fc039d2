#pragma once
/// "Did you mean ...?" for names that a file or script got wrong: the registered name nearest to a wrong one
/// by edit distance (letter case ignored, a swap of two neighbours counts as one edit).

#include <string>
#include <vector>

namespace platform {

/// The candidate nearest to `wrong`, or "" when none is reasonably close (at most one edit per three letters,
/// at least one allowed). Ties go to the earlier candidate.
std::string NearestName(const std::string& wrong, const std::vector<std::string>& candidates);

/// "; did you mean NAME?" for the nearest candidate, or "" when none is close.
std::string DidYouMean(const std::string& wrong, const std::vector<std::string>& candidates);

/// Whether `key` is one of `keys`.
bool IsOneOf(const std::string& key, const std::vector<std::string>& keys);

/// "unknown key of WHAT (expected a, b, c)" and the nearest of `keys`. A non-empty `alternative` is a key
/// that stands for a different form of the whole object: "(expected a, b; or ALTERNATIVE)", and it is a
/// candidate too, after the others.
std::string UnknownKeyText(const std::string& what, const std::string& key, const std::vector<std::string>& keys,
                           const std::string& alternative = "");

} // namespace platform
