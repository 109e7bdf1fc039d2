/*
 * Appends each transaction as one line of JSON to a log file and reports whether the write worked.
 * The file is opened anew for each transaction, and without a given name its path is worked out
 * again each time.
 */
#include "platform/services/LocalAnalytics.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/math/TextFormat.h"
#include "platform/services/SettingsFolder.h"

namespace platform {

double Analytics::DecimalAmount(float amount) {
    if (!std::isfinite(amount)) {
        return 0.0;
    }
    // Going through decimal text avoids the digits that widening adds: 0.99f widened directly is
    // about 0.99000001, while the text 0.99 reads back as the double 0.99.
    return std::strtod(FormatGeneral(amount).c_str(), nullptr);
}

std::string LocalAnalytics::GetFile() const {
    return file_.empty() ? (std::filesystem::path(SettingsFolder::Path()) / "analytics.jsonl").string() : file_;
}

AnalyticsResult LocalAnalytics::Transaction(const AnalyticsTransaction& t) {
    if (file_.empty() && !SettingsFolder::Ensure().IsOk()) {
        return AnalyticsResult::NotInitialized;
    }
    nlohmann::json line{{"productId", t.productId},
                        {"amount", std::isfinite(t.amount) ? t.amount : 0.0},
                        {"currency", t.currency},
                        {"receipt", t.receipt ? nlohmann::json(*t.receipt) : nlohmann::json(nullptr)},
                        {"signature", t.signature ? nlohmann::json(*t.signature) : nlohmann::json(nullptr)}};
    // Invalid UTF-8 in designer text is replaced rather than aborting the report.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(GetFile(), std::ios::binary | std::ios::app);
    out << text;
    // Writes are buffered, so a full disk may show only at the flush; the test must come after it.
    // A failed open also ends up here.
    out.flush();
    return out ? AnalyticsResult::Ok : AnalyticsResult::NotInitialized;
}

} // namespace platform
