#pragma once
#include <utility>
#include <vector>

/// Small list helpers shared by the run's code.
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    /// Exchanges two elements of a list; an index out of range throws std::out_of_range.
    template <class T>
    static void Swap(std::vector<T>& list, int indexA, int indexB) {
        T a = list.at(static_cast<size_t>(indexA));
        list.at(static_cast<size_t>(indexA)) = list.at(static_cast<size_t>(indexB));
        list.at(static_cast<size_t>(indexB)) = a;
    }
};
