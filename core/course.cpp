/*
 * Maps a level to the one after it; Units maps to itself.
 */
#include "core/course.h"

Level nextLevel(Level l) {
    switch (l) {
    case Level::WholeHours:
        return Level::HalfHours;
    case Level::HalfHours:
    case Level::Units:
        return Level::Units;
    }
    return Level::Units;
}
