// Questions written out, for tables of cases; needs only the core.
#pragma once
#include "core/records.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Mondai)

inline Mondai m(int type, int qh, int qm, int dh = 0, int dm = 0) {
    return Mondai{static_cast<int16_t>(type), static_cast<int16_t>(qh), static_cast<int16_t>(qm),
                  static_cast<int16_t>(dh), static_cast<int16_t>(dm)};
}
