/*
 * Fills numbered items such as {0} or {1:F2} in a format string from a list of arguments.
 * FormatText scans once, copying plain text, turning doubled braces into single ones and passing
 * each item's argument and spec to FormatOne. Any malformed or unsupported item logs an error and
 * returns the whole format unchanged, dropping what was built so far.
 */
#include "engine/ui/TextFormat.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {
namespace {

std::string Shortest(double value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// A separate float overload keeps the text short: 0.1f prints as 0.1, while widened to double it
// would show the extra digits of its binary value.
std::string Shortest(float value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// The spec is one letter and an optional digit count from 0 to 30. An empty result means the spec
// is malformed or does not suit the argument, which the caller reports.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view spec) {
    char kind = 0;
    int digits = -1;
    if (!spec.empty()) {
        kind = spec[0];
        if (spec.size() > 1) {
            int n = 0;
            auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), n);
            if (r.ec != std::errc() || r.ptr != spec.data() + spec.size() || n < 0 || n > 30)
                return std::nullopt;
            digits = n;
        }
    }
    if (kind == 0) {
        if (const auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
        if (const auto* d = std::get_if<double>(&arg)) return Shortest(*d);
        if (const auto* f = std::get_if<float>(&arg)) return Shortest(*f);
        return std::get<std::string>(arg);
    }
    if (kind == 'F' || kind == 'f') {
        double value = 0.0;
        if (const auto* i = std::get_if<std::int64_t>(&arg))
            value = static_cast<double>(*i);
        else if (const auto* d = std::get_if<double>(&arg))
            value = *d;
        else if (const auto* f = std::get_if<float>(&arg))
            value = *f;
        else
            return std::get<std::string>(arg);  // a text ignores number specs
        // Room for the longest case: a sign, 309 integer digits, a point and 30 decimals.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 2 : digits, value);
        return std::string(buffer);
    }
    if (kind == 'D' || kind == 'd') {
        const auto* i = std::get_if<std::int64_t>(&arg);
        if (!i) return std::nullopt;  // D is for integers only
        // The sign is kept apart so that zeros go between it and the digits and do not count it:
        // -7 with D3 gives -007.
        std::string body = std::to_string(*i < 0 ? -*i : *i);
        if (digits > 0 && static_cast<int>(body.size()) < digits) body.insert(0, digits - body.size(), '0');
        return (*i < 0 ? "-" : "") + body;
    }
    return std::nullopt;
}

}  // namespace

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Items skip their own closing brace, so one met here must be half of a doubled pair. For
        // example, {{{0}}} with 5 gives {5}.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            Log::Error("FormatText: a lone '}}' in \"{}\"", format);
            return std::string(format);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            Log::Error("FormatText: an unclosed '{{' in \"{}\"", format);
            return std::string(format);
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        // Without a colon, the count is npos and the whole item is the index text.
        const std::string_view indexText = item.substr(0, colon);
        const std::string_view spec =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        size_t index = 0;
        // The number must use up all of the index text, so a trailing space is rejected; a minus
        // sign fails too because the index is unsigned.
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (indexText.empty() || r.ec != std::errc() || r.ptr != indexText.data() + indexText.size() ||
            index >= args.size()) {
            Log::Error("FormatText: item {{{}}} has no argument in \"{}\"", item, format);
            return std::string(format);
        }
        const std::optional<std::string> piece = FormatOne(args[index], spec);
        if (!piece) {
            Log::Error("FormatText: unsupported item {{{}}} in \"{}\"", item, format);
            return std::string(format);
        }
        out += *piece;
        // Resume on the closing brace; the loop's increment then steps past it.
        i = close;
    }
    return out;
}

}  // namespace engine
