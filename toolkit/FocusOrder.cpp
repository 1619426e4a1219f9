#include "toolkit/FocusOrder.h"

#include <algorithm>
#include <numeric>

namespace {

int Middle(const SkinRect& rect) {
    return (rect.top + rect.bottom) / 2;
}

bool SameRow(const SkinRect& a, const SkinRect& b) {
    return (Middle(b) >= a.top && Middle(b) < std::max(a.bottom, a.top + 1)) ||
           (Middle(a) >= b.top && Middle(a) < std::max(b.bottom, b.top + 1));
}

} // namespace

std::vector<size_t> FocusOrder(const std::vector<FocusPlace>& places) {
    std::vector<size_t> order(places.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (places[a].nGroup != places[b].nGroup) return places[a].nGroup < places[b].nGroup;
        return Middle(places[a].rect) < Middle(places[b].rect);
    });
    // Rows: a place joins the row of the first place of the row when they
    // overlap in height; each row is then read from left to right.
    std::vector<size_t> result;
    result.reserve(order.size());
    size_t nStart = 0;
    while (nStart < order.size()) {
        const FocusPlace& first = places[order[nStart]];
        size_t nEnd = nStart + 1;
        while (nEnd < order.size() && places[order[nEnd]].nGroup == first.nGroup &&
               SameRow(first.rect, places[order[nEnd]].rect))
            ++nEnd;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(nStart),
                         order.begin() + static_cast<std::ptrdiff_t>(nEnd),
                         [&](size_t a, size_t b) { return places[a].rect.left < places[b].rect.left; });
        result.insert(result.end(), order.begin() + static_cast<std::ptrdiff_t>(nStart),
                      order.begin() + static_cast<std::ptrdiff_t>(nEnd));
        nStart = nEnd;
    }
    return result;
}
