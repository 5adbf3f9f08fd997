// Random picks: stochastic rounding, plain picks, shuffles and weighted picks, over seeded draws.
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/WeightHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// Share of each index over `draws` picks.
template <class Pick>
std::vector<double> Shares(size_t count, int draws, Pick pick) {
    // Counts how often each index comes up and divides by the number of draws. The access through
    // at() also guards the range: a pick that is too large, or negative and so huge after the
    // cast, throws instead of writing outside the vector.
    std::vector<double> shares(count, 0.0);
    for (int i = 0; i < draws; ++i) shares.at(static_cast<size_t>(pick())) += 1.0;
    for (double& s : shares) s /= draws;
    return shares;
}

// Offers its weight in two ways: through the interface for the pick without a function, and as a
// plain field for the pick that is given one. Id tells which item was chosen.
struct Item : IGetWeight {
    Item(int id, float weight) : Id(id), Weight(weight) {}
    float GetWeight() const override { return Weight; }
    int Id;
    float Weight;
};

}  // namespace

// The chance of rounding up equals the fraction above the floor: 2.3 gives 3 in about 30 % of the
// draws. For -1.25 the floor is -2, so the results are -2 and -1, with -1 in about 75 %.
TEST(RoundRandom, KeepsTheMeanAndOnlyRoundsToNeighbours) {
    // A fixed seed makes the draws repeatable, so the tolerance below either holds in each run or
    // in none.
    engine::Random::Seed(7);
    for (float value : {2.3f, -1.25f, 0.5f, 0.999f, 5.0f, -3.0f, 0.0f}) {
        // std::floor is needed because a plain cast cuts towards zero and would turn -1.25 into
        // -1.
        const int floor = static_cast<int>(std::floor(value));
        constexpr int kDraws = 200000;
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const int r = Helper::RoundRandom(value);
            ASSERT_TRUE(r == floor || r == floor + 1) << value << " gave " << r;
            if (value == std::floor(value)) {
                ASSERT_EQ(r, floor) << "a whole number stays itself";
            }
            sum += r;
        }
        // With 200000 draws the mean strays by about 0.001, so 0.01 leaves ample room.
        EXPECT_NEAR(sum / kDraws, value, 0.01) << value;
    }
}

TEST(RandomPick, DrawsEveryIndexUniformly) {
    engine::Random::Seed(11);
    const std::vector<std::string> items{"a", "b", "c", "d"};
    std::map<std::string, int> seen;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++seen[Helper::Random(items)];
    // Four different keys prove that each item was drawn at least once; the loop below could not
    // notice a missing one.
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [item, count] : seen) EXPECT_NEAR(count / double(kDraws), 0.25, 0.01) << item;
    const std::vector<int> empty;
    // There is nothing to return for an empty list, so the pick throws.
    EXPECT_THROW(Helper::Random(empty), std::invalid_argument);
    const std::vector<int> one{42};
    EXPECT_EQ(Helper::Random(one), 42);
}

TEST(Shuffle, IsAPermutationDrawnAnewOnEveryEnumeration) {
    Helper::SeedShuffle(1234);
    std::vector<int> source{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Nothing is sorted yet. The sequence refers to source and draws its keys when it is
    // enumerated, so source must outlive it.
    auto shuffled = Helper::Shuffle(source);
    const std::vector<int> first = shuffled.ToVector();
    const std::vector<int> second = shuffled.ToVector();
    for (const auto& order : {first, second}) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, source);
    }
    // Holds for this seed; two random orders of ten items could in principle be equal.
    EXPECT_NE(first, second);  // fresh keys each time
    EXPECT_NE(first, source);

    // Deferred: the source is read when enumerated, not when shuffled.
    source.push_back(10);
    int count = 0;
    for (int value : shuffled) count += value == 10 ? 100 : 1;
    // The ten old values count 1 each and the added one counts 100, so 110 means that each was
    // visited exactly once.
    EXPECT_EQ(count, 110);

    // The same seed gives the same order.
    Helper::SeedShuffle(1234);
    // The source must be back to its ten values, since the same keys over eleven items would give
    // another order.
    source.pop_back();
    EXPECT_EQ(Helper::Shuffle(source).ToVector(), first);
}

TEST(Shuffle, OrdersByKeyAndEqualKeysKeepTheInputOrder) {
    const std::vector<std::string> source{"a", "b", "c", "d"};
    // With equal keys the sort has to be stable, or the input order would be lost.
    ShuffledSequence same(source, [] { return 7; });
    EXPECT_EQ(same.ToVector(), source);
    int next = 100;
    // Keys are drawn once per element in input order: a gets 100 and d gets 97. Sorting them
    // upwards reverses the list.
    ShuffledSequence falling(source, [&next] { return next--; });
    EXPECT_EQ(falling.ToVector(), (std::vector<std::string>{"d", "c", "b", "a"}));
    std::vector<int> keys{3, 1, 3, 1};
    size_t at = 0;
    // The keys are a 3, b 1, c 3 and d 1, so b and d come first and each pair keeps its input
    // order.
    ShuffledSequence pairs(source, [&] { return keys[at++ % keys.size()]; });
    EXPECT_EQ(pairs.ToVector(), (std::vector<std::string>{"b", "d", "a", "c"}));
    const std::vector<std::string> none;
    EXPECT_TRUE(Helper::Shuffle(none).ToVector().empty());
}

// The expected share is the weight divided by the sum, for example 2 / 4 = 0.5 for the middle
// index of the first case. The weights need not add up to 1.
TEST(WeightedIndex, FollowsTheWeightsAndNeverPicksAZeroWeight) {
    struct Case {
        std::vector<float> Weights;
        std::vector<double> Shares;
    };
    const std::vector<Case> cases{
        {{1, 0, 2, 0, 1}, {0.25, 0, 0.5, 0, 0.25}},
        {{0, 3, 1}, {0, 0.75, 0.25}},
        {{0.1f, 0.2f, 0.3f, 0.0f}, {1 / 6.0, 2 / 6.0, 3 / 6.0, 0}},
        {{5}, {1}},
    };
    engine::Random::Seed(99);
    for (const Case& c : cases) {
        const auto shares =
            Shares(c.Weights.size(), 100000, [&] { return Helper::GetRandomIndexByWeight(c.Weights); });
        for (size_t i = 0; i < shares.size(); ++i) {
            // Zero weights are compared exactly, because even one pick in 100000 draws would be
            // wrong; the others get a tolerance for chance.
            if (c.Weights[i] == 0.0f)
                EXPECT_EQ(shares[i], 0.0) << "index " << i << " has weight 0";
            else
                EXPECT_NEAR(shares[i], c.Shares[i], 0.01) << "index " << i;
        }
    }
}

// Each index owns a stretch as long as its weight, with the upper end left out: for 1, 2, 1 these
// are 0 to 1, 1 to 3 and 3 to 4, so 3.5 gives index 2. A zero weight owns nothing, which is why a
// draw of 0 over 0, 1 gives index 1.
TEST(WeightedIndex, TheWalkFallsBackToTheFirstIndex) {
    struct Case {
        std::vector<float> Weights;
        float Draw;
        int Index;
    };
    const std::vector<Case> cases{
        {{1, 2, 1}, 0.0f, 0}, {{1, 2, 1}, 0.999f, 0}, {{1, 2, 1}, 1.0f, 1}, {{1, 2, 1}, 3.5f, 2},
        {{1, 2, 1}, 4.0f, 0},  // a draw equal to the sum finds no index
        {{0, 0, 0}, 0.0f, 0}, {{0, 1}, 0.0f, 1},      {{0, 1}, 1.0f, 0},    {{}, 0.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Helper::IndexForDraw(c.Weights, c.Draw), c.Index) << c.Draw;
    engine::Random::Seed(3);
    // The sum is 0, so no index can match and each pick ends in the fallback.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Helper::GetRandomIndexByWeight({0, 0, 0}), 0);
}

TEST(WeightHelper, PicksByWeightWithThePinnedFallbacks) {
    engine::Random::Seed(5);
    const std::vector<std::shared_ptr<Item>> items{
        std::make_shared<Item>(0, 1.0f), std::make_shared<Item>(1, 0.0f), std::make_shared<Item>(2, 3.0f),
        std::make_shared<Item>(3, 0.0f)};
    // The interface pick returns a pointer to the element, here to a shared_ptr, hence the extra
    // dereference. The pick with a function returns the element itself.
    const auto byInterface = Shares(4, 100000, [&] { return (*WeightHelper::GetRandomByWeight(items))->Id; });
    const auto byFunction = Shares(4, 100000, [&] {
        return WeightHelper::GetRandomByWeight(items, [](const auto& item) { return item->Weight; })->Id;
    });
    for (const auto& shares : {byInterface, byFunction}) {
        EXPECT_NEAR(shares[0], 0.25, 0.01);
        EXPECT_EQ(shares[1], 0.0);
        EXPECT_NEAR(shares[2], 0.75, 0.01);
        EXPECT_EQ(shares[3], 0.0);
    }

    // Weights all 0: the interface pick gives the last item, the function pick the first.
    const std::vector<Item> zeros{{0, 0.0f}, {1, 0.0f}, {2, 0.0f}};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(WeightHelper::GetRandomByWeight(zeros)->Id, 2);
        EXPECT_EQ(WeightHelper::GetRandomByWeight(zeros, [](const Item& item) { return item.Weight; }).Id, 0);
    }
    const std::vector<Item> empty;
    // The two forms differ on empty input as well: a pointer can be null, but the form that
    // returns an element has none to give and throws.
    EXPECT_EQ(WeightHelper::GetRandomByWeight(empty), nullptr);
    EXPECT_THROW(WeightHelper::GetRandomByWeight(empty, [](const Item&) { return 1.0f; }),
                 std::invalid_argument);
}

// The weight is stored under the key _weight. If the key is missing, the default of 1 stays, so
// such an entry can still be picked.
TEST(WeightData, ReadsItsWeightAndValueWithWeightOneByDefault) {
    std::vector<WeightData<std::string>> list;
    ASSERT_TRUE(engine::ReadJson(R"([{"_weight": 2.5, "Value": "rock"}, {"Value": "tree"}])", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].GetWeight(), 2.5f);
    EXPECT_EQ(list[0].Value, "rock");
    EXPECT_EQ(list[1].GetWeight(), 1.0f);
    EXPECT_EQ(list[1].Value, "tree");
    EXPECT_EQ(engine::WriteJson(list[0]), R"({"_weight":2.5,"Value":"rock"})");

    engine::Random::Seed(17);
    // The pick returns a pointer into list, so comparing addresses tells the entries apart. The
    // weights are 2.5 and 1, which gives the first a share of 2.5 / 3.5, about 0.714.
    const auto shares =
        Shares(2, 50000, [&] { return WeightHelper::GetRandomByWeight(list) == &list[0] ? 0 : 1; });
    EXPECT_NEAR(shares[0], 2.5 / 3.5, 0.01);
}
