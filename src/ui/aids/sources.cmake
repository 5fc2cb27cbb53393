# SPDX-License-Identifier: MIT
# The play aids: hint, auto-play, keys and the card counter (list(APPEND UI_SOURCES ...)).
list(APPEND UI_SOURCES aids/CardCounter.cpp aids/CounterPanel.cpp aids/TableAids.cpp)
