#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/content/GameIcon.h"

// What a desktop needs of an icon at every size: the right number of pixels, see-through corners around
// the rounded square, an opaque inside, and a picture rather than one flat colour.
TEST(GameIcon, IsARoundedOpaqueSquareWithAPictureAtEverySize)
{
    for (int size : {16, 48, 256})
    {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> px = content::DrawGameIcon(size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size * size * 4));
        auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * size + x) * 4]; };
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(x, y)[3], 0) << "corner " << x << "," << y;
        EXPECT_EQ(at(size / 2, size / 2)[3], 255);
        EXPECT_EQ(at(size / 2, size / 20 + 1)[3], 255) << "the top edge's middle is inside";

        std::set<std::tuple<int, int, int>> colours;
        for (int y = 0; y < size; y += std::max(1, size / 16))
            for (int x = 0; x < size; x += std::max(1, size / 16))
                if (at(x, y)[3] == 255)
                    colours.insert({at(x, y)[0] / 32, at(x, y)[1] / 32, at(x, y)[2] / 32});
        EXPECT_GE(colours.size(), 4u) << "sky, hill, road and car";
    }
}
