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

} // namespace platform
