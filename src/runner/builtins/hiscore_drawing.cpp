/*
 * Draws the table straight from the shared high-score state, measuring each score so that it ends
 * at the right edge.
 */
#include "runner/builtins/hiscore_drawing.h"

#include <cstdio>

#include "draw/text_drawing.h"
#include "runner/builtins/hiscore_table.h"

namespace {

constexpr int32_t kDefaultSeparation = -1;
constexpr int32_t kNoWidthLimit = -1;

}  // namespace

void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // With y1 = 20 and y2 = 125 the step is 10, so rows start at 20, 30 and so on to 110.
    const int32_t step = (y2 - y1) / kHighScoreEntries;
    int32_t y = y1;
    for (int32_t place = 1; place <= kHighScoreEntries; ++place, y += step) {
        const HighScoreEntry& entry = HighScore_State().entries[place - 1];
        GR_Text_Draw(static_cast<float>(x1), static_cast<float>(y), entry.name.c_str(), kDefaultSeparation,
                     kNoWidthLimit);
        // The longest value, -2147483648, needs 11 characters and a terminator.
        char score[16];
        std::snprintf(score, sizeof score, "%d", entry.score);
        const int32_t width = GR_Text_Width(score, kDefaultSeparation, kNoWidthLimit);
        GR_Text_Draw(static_cast<float>(x2 - width), static_cast<float>(y), score, kDefaultSeparation, kNoWidthLimit);
    }
}
