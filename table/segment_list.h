#pragma once
// The segments of a pick in the order they were read: a growing array of TVntLine that keeps x and y of each end
// in place and z apart. A ruling line almost never leaves the drawing's plane, yet a large table has hundreds of
// thousands of segments, and a third of a segment's bytes spent on zeros was the largest waste of an acquisition.
// A segment reads back whole, z included, exactly as it was put in.
#include "base/geometry.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace qv {

// A straight segment of the pick: a line, or one stretch of a polyline.
struct TVntLine {
    Point st{};
    Point ed{};
};

class SegmentList {
    struct PlaneSegment {
        double startX, startY, endX, endY;
    };
    // The z of both ends of a segment that has one other than 0, by the segment's place in the list. Segments are
    // only ever appended, so these stay in ascending order of place.
    struct Raised {
        std::size_t place;
        double startZ, endZ;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TVntLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TVntLine;

        const_iterator() = default;
        TVntLine operator*() const { return list_->at(place_, raised_); }
        const_iterator& operator++() {
            if (raised_ < list_->raised_.size() && list_->raised_[raised_].place == place_)
                ++raised_;
            ++place_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.place_ == b.place_; }

    private:
        friend class SegmentList;
        const_iterator(const SegmentList* list, std::size_t place, std::size_t raised)
            : list_(list), place_(place), raised_(raised) {}
        const SegmentList* list_ = nullptr;
        std::size_t place_ = 0;
        std::size_t raised_ = 0; // the first of the raised segments at or after place_
    };
    using value_type = TVntLine;
    using size_type = std::size_t;

    SegmentList() = default;
    SegmentList(std::initializer_list<TVntLine> segments) { insert(end(), segments.begin(), segments.end()); }

    std::size_t size() const { return plane_.size(); }
    bool empty() const { return plane_.empty(); }
    // Room for this many segments, so that reading a pick does not move the list around as it grows.
    void reserve(std::size_t count) { plane_.reserve(count); }
    void clear() {
        plane_.clear();
        raised_.clear();
    }

    void push_back(const TVntLine& segment) {
        if (segment.st[2] != 0 || segment.ed[2] != 0)
            raised_.push_back({plane_.size(), segment.st[2], segment.ed[2]});
        plane_.push_back({segment.st[0], segment.st[1], segment.ed[0], segment.ed[1]});
    }
    // Appends the segments of a range: a list only grows at its end, which keeps its raised segments in order.
    template <typename Iterator>
    void insert(const_iterator at, Iterator first, Iterator last) {
        if (at != end())
            throw std::invalid_argument("segments are only appended to a segment list");
        for (; first != last; ++first)
            push_back(*first);
    }

    TVntLine operator[](std::size_t place) const;
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, plane_.size(), raised_.size()}; }

private:
    TVntLine at(std::size_t place, std::size_t raised) const;

    std::vector<PlaneSegment> plane_;
    std::vector<Raised> raised_;
};

} // namespace qv
