/*
 * Turns a picture written as text into the character and attribute bytes of a full screen.
 * buildPicture goes cell by cell: letters are kept and coloured by their place in the word, while
 * other symbols go through markCell and the MARKS table. The result is built at the first call of
 * backgroundPicture and shared by later ones. A new symbol in the rows also needs an entry in
 * MARKS, or it shows as a blank.
 */
#include <cstdint>

#include "shell/desktop.h"
#include "ui/screen.h"

namespace brindlex {

namespace {

// The picture as text: each character stands for one cell of the picture.
// Letters are the product name; the other marks are dots and symbols.
constexpr const char* PICTURE_ROWS[25] = {
    "                                                                                ",
    "           .         ,                                         ~      ,         ",
    " `    Brindlex                    :    ~'             `            '           `",
    "                                  ,             Brindlex  `  ~   ~              ",
    "                      `                       ~         ,       .               ",
    "      `                  Brindlex        `                            .:     #::",
    "  .           ,                  '            .             .      ~ .         ,",
    "            '           ~ .        :       `         ~        Brindlex       :  ",
    "          ~      '                         ` *     ,              `   ~       ` ",
    " `  Brindlex      :         ~            '    :     :            .              ",
    ":                 '  .       ~         `     '              ,  `                ",
    "            :                    ,    Brindlex                    .          ` #",
    "     ,  :                                            .   ,:          ,          ",
    "     .  ~  '                       `.           '       :          `       Brind",
    " .,          ~ Brindlex           *~         ~                               .  ",
    " :    ~     :       ` ~:                     + '   ~           .  `             ",
    "                                #        .          Brindlex                :   ",
    " :  ,              ,    .              , '           '               .          ",
    "      :              :      Brindlex            `      .~  .         : ,     .  ",
    "    ',                           ,    ,    :                           : ~'     ",
    "  Brindlex         :                   '      ` :               `  `     ,      ",
    "  ,      .       .                    '             '          ,              + ",
    " ~   ,          '                     ~     Brindlex    ~  `  *      `  '  ~  , ",
    "      ,        ::          *  *                        :     '    ~   #~        ",
    "  *  ::,      '   .                                              ` '      Brindl",
};

// Dark gray background: bright background bit with background colour 0.
constexpr uint8_t DARK = 0x80;
constexpr uint8_t NAME_FRONT = DARK | 0x01;  // blue
constexpr uint8_t NAME_BACK = DARK | 0x0D;   // light magenta
// The colour changes inside the name: the 8 letters of "Brindlex" split into "Brind" in NAME_FRONT
// and "lex" in NAME_BACK.
constexpr int NAME_FRONT_LETTERS = 5;

// symbol is what stands in PICTURE_ROWS, character what is drawn for it. Several symbols may draw
// the same character in different colours, as '.', ',' and '`' do.
struct Mark {
    char symbol;
    uint8_t character;
    uint8_t attribute;
};

constexpr Mark MARKS[] = {
    {'.', '.', DARK | 0x04},   {',', '.', DARK | 0x06},   {'`', '.', DARK | 0x07},
    {':', 0xFA, DARK | 0x01},  {'\'', 0xFA, DARK | 0x07}, {'~', 0xFA, DARK | 0x04},
    {'*', 0x0F, DARK | 0x0E},  {'+', 0x04, DARK | 0x07},  {'#', 0x03, DARK | 0x04},
};

Cell markCell(char symbol) {
    for (const Mark& mark : MARKS)
        if (mark.symbol == symbol) return {mark.character, mark.attribute};
    return {' ', DARK};
}

bool isPictureLetter(char symbol) { return (symbol >= 'A' && symbol <= 'Z') || (symbol >= 'a' && symbol <= 'z'); }

// The array sits in a struct so that buildPicture can return it by value.
struct Picture {
    uint8_t cells[SCREEN_CELLS * 2];
};

Picture buildPicture() {
    Picture picture{};
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        int letterIndex = 0;
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            // No bounds check guards this read, so SCREEN_ROWS must stay within the 25 rows and
            // SCREEN_COLUMNS within the length of a row.
            char symbol = PICTURE_ROWS[row][column];
            Cell cell;
            if (isPictureLetter(symbol)) {
                // A name in columns 6 to 13 has indexes 0 to 4 in columns 6 to 10, the front
                // colour, and 5 to 7 in the rest, the back colour.
                cell = {static_cast<uint8_t>(symbol), letterIndex < NAME_FRONT_LETTERS ? NAME_FRONT : NAME_BACK};
                ++letterIndex;
            } else {
                cell = markCell(symbol);
                // A non-letter starts the count again, so the next name in the row begins in the
                // front colour.
                letterIndex = 0;
            }
            // Two bytes a cell, row after row: with 80 columns, row 1, column 2 starts at byte (80
            // + 2) * 2 = 164.
            uint8_t* out = &picture.cells[(row * SCREEN_COLUMNS + column) * 2];
            out[0] = cell.character;
            out[1] = cell.attribute;
        }
    }
    return picture;
}

}  // namespace

const uint8_t* backgroundPicture() {
    // Static, so the returned pointer stays valid after the call.
    static const Picture picture = buildPicture();
    return picture.cells;
}

}  // namespace brindlex
