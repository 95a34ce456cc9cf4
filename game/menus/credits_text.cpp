/*
 * Builds three long texts, each on the first call that asks for it, and hands out references to
 * the finished strings. Two are joined from lists of lines by one helper; the third, a run of
 * breaks and dots, is assembled by a small local routine. All three use the same line break. An
 * added or removed line changes a text's measured height, and with it the moment the credits roll
 * starts its closing fade.
 */
#include "game/menus/credits_text.h"

#include <initializer_list>

namespace {

constexpr const char* kBreak = "\r\n";

// Breaks go between lines and not after the last, so n lines give n - 1 breaks: {"a", "", "b"}
// becomes a, two breaks, b. An empty list gives an empty string.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        // The flag cannot be replaced by a test for empty text: the history page opens with four
        // empty lines, and such a test would drop the four breaks that push its title down to the
        // fifth line.
        if (!first) text += kBreak;
        text += line;
        first = false;
    }
    return text;
}

}  // namespace

// 90 lines: the roles, box art, localization (the game's eight translations and two lines of
// review), the two platform divisions, the sound library, thanks and special thanks, and the
// closing lines.
const std::string& Credits_Text()
{
    // Accented letters are written as UTF-8 bytes. A hex escape takes in every hex digit that
    // follows it, so the Spanish entry is split into two literals before its "a"; joined, the
    // escape would swallow that letter.
    static const std::string text = Lines({
        "",
        "DESIGN, PROGRAMMING AND AUDIO",
        "Tove Lindqvist",
        "", "", "*", "", "",
        "BOX ART AND INSTRUCTION MANUAL",
        "Maren Okafor",
        "", "",
        "LOCALIZATION",
        "Spanish: Luc\xC3\xAD" "a Prieto",
        "Italian: Carlo Venturi",
        "French: Ana\xC3\xAFs Roux",
        "German: Jonas Albrecht",
        "Dutch: Sanne de Vries",
        "Brazilian Portuguese: Jo\xC3\xA3o Almeida",
        "Polish: Marta Nowak",
        "Russian: Irina Volkova",
        "Proofreading: Kenji Mori",
        "Language testing: Park Seo-yeon",
        "", "",
        "PLATFORM PARTNER, AMERICAS",
        "Dana Whitfield",
        "Ray Osei",
        "", "",
        "PLATFORM PARTNER, EUROPE",
        "Helen Marsh",
        "Pieter de Wit",
        "", "",
        "ADDITIONAL AUDIO FROM AN OPEN SOUND LIBRARY",
        "\"low hum\" by quietfield",
        "\"glass chime\" by tinbell",
        "\"rattle\" by dustloop",
        "\"gong\" by oldroom",
        "", "", "*", "", "",
        "THANKS",
        "",
        "To everyone who played the early builds and told us what was wrong with them",
        "To the friends who lent us their evenings, their couches and their gamepads",
        "To the testers who found the walls you could walk through and the levels you could skip",
        "To the musicians whose records kept the long nights short",
        "To the families who waited for dinner while one more level was finished",
        "",
        "Ada",
        "Bruno",
        "Cleo",
        "Dmitri",
        "Esme",
        "", "", "*", "", "",
        "SPECIAL THANKS",
        "",
        "Agnes Hall",
        "Bilal Yusuf",
        "Clara Brandt",
        "Dario Neri",
        "Elin Sand",
        "Farid Haddad",
        "Greta Lund",
        "Hugo Marchetti",
        "Ines Duarte",
        "Jakob Lehmann",
        "Kira Sato",
        "Leo Hart",
        "Mina Kovac",
        "Noor Amari",
        "Otto Berg",
        "",
        "and the shape makers of the weekly meet-ups",
        "and everyone at the old studio",
        "", "",
        "Thank you for playing",
        "",
        "&",
        "",
        "See you again",
    });
    return text;
}

// 22 breaks and a dot, 13 and a dot, four times 14 and a dot, eight times 7 and a dot, one break.
const std::string& Credits_DotTail()
{
    // The dots spread over 148 breaks in all: 22 + 13 + 4 * 14 + 8 * 7 + 1.
    static const std::string tail = [] {
        std::string text;
        const auto dotAfter = [&text](int breaks) {
            for (int line = 0; line < breaks; ++line) text += kBreak;
            text += ".";
        };
        dotAfter(22);
        dotAfter(13);
        for (int dot = 0; dot < 4; ++dot) dotAfter(14);
        for (int dot = 0; dot < 8; ++dot) dotAfter(7);
        // Unlike the joined texts, this one ends in a break, which leaves an empty line below the
        // last dot.
        text += kBreak;
        return text;
    }();
    return tail;
}

// 27 lines: four empty, the title, an empty line, then paragraphs of 6, 9 and 4 lines.
const std::string& Credits_HistoryText()
{
    static const std::string text = Lines({
        "", "", "", "",
        "HOW IT BEGAN",
        "",
        "It started as a drawing of two snakes",
        "on the back of a train ticket,",
        "circling each other on a square of paper",
        "that was slowly being filled with colour.",
        "The question was simple: what if painting",
        "the walls was the only way out?",
        "",
        "The first version had one room and no sound.",
        "Then came the triangles, then the turrets,",
        "then the long winter of the level editor,",
        "when every wall was placed by hand",
        "and every level was played a hundred times.",
        "The music grew out of the rattles and hums",
        "that were meant to be placeholders,",
        "and the shapes learned to breathe",
        "in time with it.",
        "",
        "What you played is what was left",
        "after all the rooms that did not work.",
        "Thank you for walking through them",
        "with us.",
    });
    return text;
}
