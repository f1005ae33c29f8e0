#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvane {

// A number as the tool's options and the PO and CSV files write offsets:
// decimal or 0x-hex, no sign, no spaces, at most `max`.
std::optional<std::uint64_t> parseNumber(const QString& text, std::uint64_t max = UINT64_MAX);

} // namespace orvane
