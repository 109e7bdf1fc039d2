/*
 * Finds the closest known name to a mistyped one and turns it into error text. UnknownKeyText
 * lists the accepted keys and appends the DidYouMean suffix, which is empty when NearestName finds
 * nothing within its limit. Distances come from a full dynamic-programming table, so the cost per
 * candidate grows with the product of both lengths.
 */
#include "platform/math/NearestName.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The cast matters: tolower is undefined for negative values other than EOF, which a signed char
// can hold.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of neighbours.
size_t EditDistance(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Counts a swap as one edit: "ab" against "ba" would otherwise cost 2, but here takes
            // d[0][0] + 1 = 1.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

} // namespace

std::string NearestName(const std::string& wrong, const std::vector<std::string>& candidates) {
    if (wrong.empty()) {
        return {};
    }
    // Integer division: five letters allow 1 edit, seven allow 2.
    const size_t allowed = std::max<size_t>(1, wrong.size() / 3);
    std::string best;
    // Starting one above the limit lets the strict comparison below accept a distance equal to the
    // limit while keeping the earlier of tied candidates.
    size_t bestDistance = allowed + 1;
    for (const auto& c : candidates) {
        if (c == wrong) {
            continue;
        }
        const size_t d = EditDistance(wrong, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& wrong, const std::vector<std::string>& candidates) {
    const std::string nearest = NearestName(wrong, candidates);
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

bool IsOneOf(const std::string& key, const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string UnknownKeyText(const std::string& what, const std::string& key, const std::vector<std::string>& keys,
                           const std::string& alternative) {
    std::string text = "unknown key of " + what + " (expected ";
    for (size_t i = 0; i < keys.size(); ++i) {
        text += (i ? ", " : "") + keys[i];
    }
    if (alternative.empty()) {
        return text + ")" + DidYouMean(key, keys);
    }
    std::vector<std::string> candidates = keys;
    candidates.push_back(alternative);
    return text + "; or " + alternative + ")" + DidYouMean(key, candidates);
}

} // namespace platform
