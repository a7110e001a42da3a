// TOwnedList: a list of owned objects as the spell and item models keep them (abilities and
// feature blocks): a replacement removes the object at its index and appends the new one.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class TOwnedList {
public:
    // Index below 0: nothing (the object given is freed) and false. Otherwise an object standing
    // at the index is freed and removed, the given one (taken over; null adds nothing) is
    // appended, and true.
    bool Set(int nIndex, T* pItem)
    {
        std::unique_ptr<T> pOwned(pItem);
        if (nIndex < 0) {
            return false;
        }
        if (nIndex < Count()) {
            m_aItems.erase(m_aItems.begin() + nIndex);
        }
        if (pOwned) {
            m_aItems.push_back(std::move(pOwned));
        }
        return true;
    }

    // The object at the index, null below 0 or not below the count.
    T* Get(int nIndex) const
    {
        return nIndex >= 0 && nIndex < Count() ? m_aItems[nIndex].get() : nullptr;
    }

    int Count() const { return static_cast<int>(m_aItems.size()); }
    void Clear() { m_aItems.clear(); }

    // Sorts by bLess(const T*, const T*), keeping the order of equal objects.
    template <class Less>
    void StableSort(Less bLess)
    {
        std::stable_sort(m_aItems.begin(), m_aItems.end(),
            [&bLess](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                return bLess(a.get(), b.get());
            });
    }

private:
    std::vector<std::unique_ptr<T>> m_aItems;
};
