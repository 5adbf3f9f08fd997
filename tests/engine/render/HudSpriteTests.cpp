// The HUD sprites that scripts/make-sprites writes, read by their content paths the way the
// renderer reads images: their sizes, and alpha where the shapes were drawn.
#include "engine/content/Content.h"
#include "engine/content/ContentPath.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Pixels {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;

    const uint8_t* At(int x, int y) const { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
};

class HudSprites : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = Content::Root();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    }
    void TearDown() override { Content::SetRoot(_oldRoot); }

    static Pixels Load(const std::string& path) {
        std::string bytes, problem;
        EXPECT_EQ(ReadContentBytes(path, bytes, problem), ContentFileStatus::Ok) << path << " " << problem;
        Pixels out;
        int channels = 0;
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                  static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)), &out.Width,
                                  &out.Height, &channels, 4),
            stbi_image_free);
        EXPECT_NE(pixels, nullptr) << path << " is not an image";
        EXPECT_EQ(channels, 4) << path << " has no alpha channel";
        if (pixels) out.Rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(out.Width) * out.Height * 4);
        return out;
    }

private:
    std::string _oldRoot;
};

struct AlphaAt {
    int X, Y;
    int Min, Max;  // alpha, 0-255
};

struct SpriteCase {
    const char* Path;
    int Width, Height;
    std::vector<AlphaAt> Samples;
};

TEST_F(HudSprites, HaveTheirSizesAndAlphaWhereTheShapesAre) {
    const std::vector<SpriteCase> cases = {
        // The ring: a faint disc inside an opaque rim, nothing in the corners.
        {"UI/Sprites/joystick_ring.png", 256, 256, {{128, 128, 40, 75}, {246, 128, 250, 255}, {0, 0, 0, 0}}},
        {"UI/Sprites/joystick_knob.png", 128, 128, {{64, 64, 255, 255}, {0, 0, 0, 0}, {127, 127, 0, 0}}},
        {"UI/Sprites/button_round.png", 128, 128, {{64, 64, 100, 130}, {122, 64, 250, 255}, {2, 2, 0, 0}}},
        {"UI/Sprites/icon_hand.png", 128, 128, {{55, 20, 255, 255}, {0, 0, 0, 0}}},
        {"UI/Sprites/icon_jump.png", 96, 96, {{48, 48, 255, 255}, {4, 48, 0, 0}}},
        // The bar's inside is a dark veil, its outline opaque; its rounded ends leave the corners empty.
        {"UI/Sprites/healthbar_frame.png", 256, 32, {{128, 16, 120, 135}, {128, 1, 250, 255}, {0, 0, 0, 0}}},
        {"UI/Sprites/healthbar_fill.png", 256, 32, {{128, 16, 255, 255}, {250, 16, 255, 255}, {0, 0, 0, 0}}},
        // Opaque, with a uniform border all round so that 9-slicing keeps it.
        {"UI/Sprites/panel.png", 64, 64, {{32, 32, 255, 255}, {0, 32, 250, 255}, {32, 63, 250, 255}, {0, 0, 0, 0}}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.Path);
        const Pixels image = Load(c.Path);
        ASSERT_EQ(image.Width, c.Width);
        ASSERT_EQ(image.Height, c.Height);
        for (const AlphaAt& s : c.Samples) {
            const int alpha = image.At(s.X, s.Y)[3];
            EXPECT_GE(alpha, s.Min) << "at " << s.X << ", " << s.Y;
            EXPECT_LE(alpha, s.Max) << "at " << s.X << ", " << s.Y;
        }
    }
}

// Icons are tinted by their image's colour, so every visible pixel must be white, and each must
// show a shape of a fair share of its square (an empty or a filled square reads as nothing).
TEST_F(HudSprites, IconsAreWhiteShapesOnTransparent) {
    const char* icons[] = {"icon_jump",         "icon_run",          "icon_attack",     "icon_detonator",
                           "icon_rotate_left",  "icon_rotate_right", "icon_delete",     "icon_vehicle_mount",
                           "icon_accelerate",   "icon_brake",        "icon_roll_left",  "icon_roll_right",
                           "icon_up",           "icon_down",         "icon_select_object", "icon_clear_all",
                           "icon_respawn",      "icon_ad"};
    for (const char* name : icons) {
        SCOPED_TRACE(name);
        const Pixels image = Load(std::string("UI/Sprites/") + name + ".png");
        ASSERT_EQ(image.Width, 96);
        ASSERT_EQ(image.Height, 96);
        int covered = 0, notWhite = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const uint8_t* p = image.At(x, y);
                if (p[3] == 0) continue;
                if (p[3] > 127) ++covered;
                if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++notWhite;
            }
        EXPECT_EQ(notWhite, 0);
        const double share = covered / (96.0 * 96.0);
        EXPECT_GT(share, 0.08);
        EXPECT_LT(share, 0.6);
        EXPECT_EQ(image.At(0, 0)[3], 0);
        EXPECT_EQ(image.At(95, 95)[3], 0);
    }
}

}  // namespace
