/*
 * Maps format tokens to specifiers and back by scanning one table, so a new plain token needs just
 * one row for both directions.
 */
#include "gt/format_specifier.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

using F = FormatSpecifier;

// Const has no row because its token carries free text; both functions handle it before the scan.
constexpr std::array<std::pair<std::string_view, FormatSpecifier>, 23> kTokens = {{
    {"fn", F::Fn},       {"iname", F::Iname},
    {"cname", F::Cname}, {"classid", F::Classid},
    {"id", F::Id},       {"x1", F::X1},
    {"y1", F::Y1},       {"w", F::W},
    {"h", F::H},         {"x2", F::X2},
    {"y2", F::Y2},       {"cx", F::Cx},
    {"cy", F::Cy},       {"nx1", F::Nx1},
    {"ny1", F::Ny1},     {"nw", F::Nw},
    {"nh", F::Nh},       {"nx2", F::Nx2},
    {"ny2", F::Ny2},     {"ncx", F::Ncx},
    {"ncy", F::Ncy},     {"difficult", F::Difficult},
    {"fn1", F::Fn1},
}};

}  // namespace

FormatSpecifier parse_specifier(std::string_view token) {
    if (token.starts_with(kConstPrefix)) return F::Const;
    for (const auto& [text, specifier] : kTokens) {
        if (text == token) return specifier;
    }
    return F::None;
}

// For Const this gives the bare prefix, as the text after it is not part of the specifier. None
// has no row and falls through to the empty view.
std::string_view specifier_token(FormatSpecifier specifier) {
    if (specifier == F::Const) return kConstPrefix;
    for (const auto& [text, value] : kTokens) {
        if (value == specifier) return text;
    }
    return {};
}

}  // namespace velmora
