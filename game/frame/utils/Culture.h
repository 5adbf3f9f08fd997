#pragma once
/// The texts that follow the device's culture: decimal separators of numbers and the short date
/// and time patterns. A small table (invariant, en-US, de-DE, fr-FR, ru-RU) picked from the
/// locale of the environment; tests set the culture they need.
#include "game/frame/utils/LocalDateTime.h"

#include <string>
#include <string_view>

namespace game {

struct CultureInfo {
    std::string Name;  ///< "" for the invariant culture
    std::string DecimalSeparator = ".";
    /// Patterns in the usual letters: d/dd day, M/MM month, yyyy year, H/HH and h/hh hours,
    /// mm minutes, ss seconds, tt the AM/PM designator.
    std::string ShortDatePattern = "MM/dd/yyyy";
    std::string ShortTimePattern = "HH:mm";
    std::string AMDesignator = "AM";
    std::string PMDesignator = "PM";

    static const CultureInfo& Invariant();
    /// The culture of the table with this name ("de-DE"; "" is the invariant one), or null.
    static const CultureInfo* Find(std::string_view name);
    /// The culture for a POSIX locale name ("de_DE.UTF-8", "fr_CA@euro", "C"): the same language
    /// and region, else the table's culture of that language, else the invariant one.
    static const CultureInfo& FromLocaleName(std::string_view locale);
    /// The culture of the first of LC_ALL, LC_NUMERIC and LANG that is set and not empty.
    static const CultureInfo& FromEnvironment();

    /// The culture texts use: the one set by SetCurrent, else the environment's (read once).
    static const CultureInfo& Current();
    /// Null goes back to the environment's culture, read afresh on next use.
    static void SetCurrent(const CultureInfo* culture);
};

/// Makes a culture current for the life of the scope, then restores the previous choice.
class CultureScope {
public:
    explicit CultureScope(const CultureInfo& culture);
    explicit CultureScope(std::string_view name);  ///< a name of the table; throws when unknown
    ~CultureScope();
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    const CultureInfo* _previous;
};

/// Shortest text that reads back to the same float, with the culture's decimal separator
/// ("1.5", "1,5", "-2", "1e+20"); "NaN", "Infinity" and "-Infinity" for the special values.
std::string FormatFloat(float value, const CultureInfo& culture = CultureInfo::Current());
/// Reads what FormatFloat writes in the same culture; false (out unchanged) when the whole text
/// is not one number.
bool ParseFloat(std::string_view text, float& out, const CultureInfo& culture = CultureInfo::Current());
/// The value with exactly `decimals` digits after the separator ("{0:f1}"), rounded to nearest by
/// its exact binary value; an exact tie goes to the even digit.
std::string FormatFixed(double value, int decimals, const CultureInfo& culture = CultureInfo::Current());
/// The general short date and time ("g"): "3/15/2024 2:05 PM" in en-US, "15.03.2024 14:05" in de-DE.
std::string FormatShortDateTime(const LocalDateTime& time,
                                const CultureInfo& culture = CultureInfo::Current());

}  // namespace game
