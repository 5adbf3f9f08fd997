/*
 * Formats and parses numbers and dates by a small built-in table of cultures, independent of the C
 * library's locale. Numbers are first written with a point, which WithSeparator then replaces;
 * ParseFloat goes the opposite way. Dates are built by FormatPattern, which hands each run of
 * equal letters to AppendField. Current returns the override set by SetCurrent or a CultureScope,
 * else a cached choice from the environment; both are process-wide, so an override affects every
 * caller of Current.
 */
#include "game/frame/utils/Culture.h"

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace game {
namespace {

// The table is a function-local static that is never changed, so references and pointers into it
// stay valid. Invariant depends on its entry being first.
const std::array<CultureInfo, 5>& Table() {
    static const std::array<CultureInfo, 5> table{{
        {"", ".", "MM/dd/yyyy", "HH:mm", "AM", "PM"},
        {"en-US", ".", "M/d/yyyy", "h:mm tt", "AM", "PM"},
        {"de-DE", ",", "dd.MM.yyyy", "HH:mm", "", ""},
        {"fr-FR", ",", "dd/MM/yyyy", "HH:mm", "", ""},
        {"ru-RU", ",", "dd.MM.yyyy", "H:mm", "", ""},
    }};
    return table;
}

const CultureInfo* g_override = nullptr;
// Filled by Current on first need; null means the environment has not been read since the last
// SetCurrent.
const CultureInfo* g_fromEnvironment = nullptr;

std::string WithSeparator(std::string text, const CultureInfo& culture) {
    if (culture.DecimalSeparator == ".") return text;
    // Replacing the first point is enough, since a formatted number has at most one: 1.5 becomes
    // 1,5 under de-DE.
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, culture.DecimalSeparator);
    return text;
}

// Appends one run of a pattern letter ("dd", "M", "tt") for the given time.
void AppendField(std::string& out, char letter, int count, const LocalDateTime& t, const CultureInfo& c) {
    // Two or more letters pad to two digits: day 5 is "5" for d and "05" for dd.
    auto number = [&](int value) { out += fmt::format("{:0{}}", value, count >= 2 ? 2 : 1); };
    switch (letter) {
        case 'd':
            return number(t.Day);
        case 'M':
            return number(t.Month);
        case 'y':
            // The run length is only a minimum width: yyyy writes 987 as 0987, and yy would still
            // write 2024 in full.
            out += fmt::format("{:0{}}", t.Year, count);
            return;
        case 'H':
            return number(t.Hour);
        case 'h':
            // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
            return number(t.Hour % 12 == 0 ? 12 : t.Hour % 12);
        case 'm':
            return number(t.Minute);
        case 's':
            return number(t.Second);
        case 't':
            out += t.Hour < 12 ? c.AMDesignator : c.PMDesignator;
            return;
        default:
            // Anything that is not a field letter, such as a slash, colon or space, is copied as
            // it stands.
            out.append(static_cast<size_t>(count), letter);
    }
}

std::string FormatPattern(std::string_view pattern, const LocalDateTime& t, const CultureInfo& c) {
    std::string out;
    // Splits the pattern into runs: dd.MM.yyyy gives dd, a point, MM, a point and yyyy.
    for (size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
        AppendField(out, letter, static_cast<int>(run), t, c);
        i += run;
    }
    return out;
}

}  // namespace

const CultureInfo& CultureInfo::Invariant() {
    return Table()[0];
}

const CultureInfo* CultureInfo::Find(std::string_view name) {
    for (const CultureInfo& culture : Table())
        if (culture.Name == name) return &culture;
    return nullptr;
}

const CultureInfo& CultureInfo::FromLocaleName(std::string_view locale) {
    // "de_DE.UTF-8@euro": the codeset and modifier say nothing about numbers or dates.
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = base.substr(0, base.find_first_of("_-"));
    if (language.empty() || base == "C" || base == "POSIX") return Invariant();
    const CultureInfo* sameLanguage = nullptr;
    for (const CultureInfo& culture : Table()) {
        if (culture.Name.empty()) continue;
        const std::string_view name = culture.Name;
        // The size comparison comes first because it keeps the index and substr calls in range. An
        // exact match such as de_DE wins; otherwise the first entry of the same language is used,
        // so de_AT gives de-DE.
        if (base.size() == name.size() && base.substr(0, 2) == name.substr(0, 2) &&
            base.substr(3) == name.substr(3) && (base[2] == '_' || base[2] == '-'))
            return culture;
        if (!sameLanguage && name.substr(0, name.find('-')) == language) sameLanguage = &culture;
    }
    return sameLanguage ? *sameLanguage : Invariant();
}

const CultureInfo& CultureInfo::FromEnvironment() {
    // The first variable that is set and not empty decides alone: if its locale is unknown, the
    // result is the invariant culture and later variables are not tried.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return FromLocaleName(value);
    }
    return Invariant();
}

const CultureInfo& CultureInfo::Current() {
    if (g_override) return *g_override;
    if (!g_fromEnvironment) g_fromEnvironment = &FromEnvironment();
    return *g_fromEnvironment;
}

void CultureInfo::SetCurrent(const CultureInfo* culture) {
    // Only the pointer is kept, so the culture must outlive the override. Dropping the cache makes
    // Current read the environment again once the override is cleared.
    g_override = culture;
    g_fromEnvironment = nullptr;
}

// Saves the override itself, not Current's result, so that null is restored as null. Nested scopes
// must end in reverse order of their creation.
CultureScope::CultureScope(const CultureInfo& culture) : _previous(g_override) {
    CultureInfo::SetCurrent(&culture);
}

CultureScope::CultureScope(std::string_view name) : _previous(g_override) {
    const CultureInfo* culture = CultureInfo::Find(name);
    // Thrown before SetCurrent, so a failed construction leaves the override untouched; the
    // destructor does not run in that case.
    if (!culture) throw std::invalid_argument("no culture named \"" + std::string(name) + "\" in the table");
    CultureInfo::SetCurrent(culture);
}

CultureScope::~CultureScope() {
    CultureInfo::SetCurrent(_previous);
}

std::string FormatFloat(float value, const CultureInfo& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // which fits easily in the buffer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return WithSeparator(std::string(buffer, end), culture);
}

bool ParseFloat(std::string_view text, float& out, const CultureInfo& culture) {
    if (text == "NaN") return out = std::nanf(""), true;
    if (text == "Infinity") return out = INFINITY, true;
    if (text == "-Infinity") return out = -INFINITY, true;
    std::string plain(text);
    if (culture.DecimalSeparator != ".") {
        // A point is not this culture's separator: a text written under another culture fails.
        if (plain.find('.') != std::string::npos) return false;
        if (auto at = plain.find(culture.DecimalSeparator); at != std::string::npos)
            plain.replace(at, culture.DecimalSeparator.size(), ".");
    }
    // from_chars would also take "inf" and "nan", which FormatFloat never writes.
    if (plain.empty() || plain.find_first_of("iInN") != std::string::npos) return false;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text must be used up. Under de-DE, "1,2,3" becomes "1.2,3", parsing stops at the
    // second comma, and the call fails with out unchanged.
    if (ec != std::errc() || end != plain.data() + plain.size()) return false;
    out = value;
    return true;
}

std::string FormatFixed(double value, int decimals, const CultureInfo& culture) {
    return WithSeparator(fmt::format("{:.{}f}", value, decimals < 0 ? 0 : decimals), culture);
}

std::string FormatShortDateTime(const LocalDateTime& time, const CultureInfo& culture) {
    // For 5 March 2024, 14:07, en-US gives "3/5/2024 2:07 PM" and de-DE gives "05.03.2024 14:07".
    return FormatPattern(culture.ShortDatePattern, time, culture) + " " +
           FormatPattern(culture.ShortTimePattern, time, culture);
}

}  // namespace game
