// Maximum and minimum by key: ties keep the earlier element, empty sequences give the default.
#include "game/frame/utils/LinqExtension.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Exercises the by-key selections on small vectors whose elements carry their position as a name,
// so a tie shows which of the equal elements was taken. MaxBy and MinBy are run with the default
// order and with a reversing comparer, then on empty input. ArgBy is called with one argument
// missing at a time, and the name carried by the error tells which one was noticed.
struct Entry {
    std::string Name;
    int Key = 0;
};

// Reports three elements but yields none.
struct LyingRange {
    // Begin and end are both null and thus equal, so a loop over the range stops at once although
    // size() claims three elements.
    const int* begin() const { return nullptr; }
    const int* end() const { return nullptr; }
    size_t size() const { return 3; }
};

}  // namespace

// For keys 3, 5, 5 the maximum is e1 and not e2, and for 2, 1, 1 the minimum is e1: a later
// element has to be strictly better to take over.
TEST(LinqExtension, MaxByAndMinByKeepTheFirstOfEqualKeys) {
    struct Case {
        std::vector<int> Keys;
        std::string Max;
        std::string Min;
    };
    // Elements are named by position: "e0", "e1", ...
    const std::vector<Case> cases{
        {{3, 5, 5}, "e1", "e0"},      {{2, 1, 1}, "e0", "e1"}, {{4, 4, 4}, "e0", "e0"},
        {{-1, 7, -1, 7}, "e1", "e0"}, {{9}, "e0", "e0"},
    };
    for (const Case& c : cases) {
        std::vector<Entry> entries;
        for (size_t i = 0; i < c.Keys.size(); ++i) entries.push_back({"e" + std::to_string(i), c.Keys[i]});
        const auto key = [](const Entry& e) { return e.Key; };
        EXPECT_EQ(LinqExtension::MaxBy(entries, key).Name, c.Max);
        EXPECT_EQ(LinqExtension::MinBy(entries, key).Name, c.Min);
        // A reversing comparer turns one into the other, ties still to the earlier element.
        const auto reversed = [](int a, int b) { return b - a; };
        EXPECT_EQ(LinqExtension::MaxBy(entries, key, reversed).Name, c.Min);
        EXPECT_EQ(LinqExtension::MinBy(entries, key, reversed).Name, c.Max);
    }
}

// The default depends on the element type: a null pointer, a zero vector or a default-built Entry.
// For value types the caller cannot tell it from a real element.
TEST(LinqExtension, EmptySequencesGiveTheDefaultValue) {
    const std::vector<const Entry*> pointers;
    EXPECT_EQ(LinqExtension::MinBy(pointers, [](const Entry* e) { return e->Key; }), nullptr);
    const std::vector<glm::vec3> points;
    EXPECT_EQ(LinqExtension::MaxBy(points, [](glm::vec3 p) { return p.x; }), glm::vec3(0.0f));
    const std::vector<Entry> entries;
    EXPECT_EQ(LinqExtension::MaxBy(entries, [](const Entry& e) { return e.Key; }).Name, "");
}

TEST(LinqExtension, MissingArgumentsAndSilentSequencesThrow) {
    const std::vector<int> values{1, 2};
    // An empty std::function counts as a missing argument, just like the null function pointer
    // further down.
    const std::function<int(int)> noKey;
    const std::function<bool(int, int)> noPredicate;
    const auto key = [](int v) { return v; };
    const auto greater = [](int a, int b) { return a > b; };
    // Turns the outcome of a call into text: the parameter named by the error, or a fixed phrase
    // if nothing was thrown. Errors of other types pass through and fail the test.
    auto parameterOf = [](auto call) -> std::string {
        try {
            call();
        } catch (const ArgumentNullError& e) {
            return e.ParamName();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(parameterOf(
                  [&] { LinqExtension::ArgBy(static_cast<const std::vector<int>*>(nullptr), key, greater); }),
              "source");
    EXPECT_EQ(parameterOf([&] { LinqExtension::ArgBy(values, noKey, greater); }), "keySelector");
    EXPECT_EQ(parameterOf([&] { LinqExtension::ArgBy(values, key, noPredicate); }), "predicate");
    bool (*nullPredicate)(int, int) = nullptr;
    EXPECT_EQ(parameterOf([&] { LinqExtension::ArgBy(values, key, nullPredicate); }), "predicate");
    EXPECT_EQ(LinqExtension::ArgBy(values, key, greater), 2);

    // The size says there are elements, so this is not treated as an empty sequence with a default
    // result; finding none while iterating is an error.
    try {
        LinqExtension::MaxBy(LyingRange{}, [](int v) { return v; });
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
}
