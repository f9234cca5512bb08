#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include <opencv2/core/base.hpp>

namespace zent {

// Shape queries shared by every dense matrix of the trackers, whatever its element type.
class CMatrix {
  public:
    virtual int elementSize() const = 0;
    virtual int rowCount() const = 0;
    virtual int colCount() const = 0;

  protected:
    // Matrices are destroyed through their own type, never through this base.
    CMatrix() = default;
    CMatrix(const CMatrix&) = default;
    CMatrix& operator=(const CMatrix&) = default;
    ~CMatrix() = default;
};

// A dense row-major matrix of T: element (r, c) is rowPtrs[r][c]. It frees only what it
// allocated itself; `borrowed` marks `data` as pointing into someone else's buffer (nothing
// in the program sets it) and every resize or create clears it.
template <typename T>
class CTypedMatrix : public CMatrix {
  public:
    T* data = nullptr;
    T** rowPtrs = nullptr;
    int rows = 0;
    int cols = 0;
    int borrowed = 0;

    CTypedMatrix() = default;
    CTypedMatrix(int rowCount, int colCount, T fill) { create(rowCount, colCount, fill); }
    // Deep copy: new elements and row pointers, never borrowed.
    CTypedMatrix(const CTypedMatrix& other) { copyFrom(other); }
    CTypedMatrix& operator=(const CTypedMatrix& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    CTypedMatrix(CTypedMatrix&& other) noexcept { swap(other); }
    CTypedMatrix& operator=(CTypedMatrix&& other) noexcept {
        swap(other);
        return *this;
    }
    ~CTypedMatrix() = default;

    int elementSize() const override { return static_cast<int>(sizeof(T)); }
    int rowCount() const override { return rows; }
    int colCount() const override { return cols; }

    // Gives the matrix the new shape, keeping the allocation where the element count (and
    // for the row pointers, the row count) is unchanged. Contents are undefined afterwards.
    void resize(int newRows, int newCols) {
        CV_Assert(newRows >= 0 && newCols >= 0);
        if (newRows == rows && newCols == cols) return;
        const std::size_t count = static_cast<std::size_t>(newRows) * newCols;
        if (count != elementCount()) {
            ownedData_ = count ? std::make_unique<T[]>(count) : nullptr;
            data = ownedData_.get();
            allocateRowPointers(newRows);
        } else if (newRows != rows) {
            allocateRowPointers(newRows);
        }
        rows = newRows;
        cols = newCols;
        for (int r = 0; r < rows; ++r)
            rowPtrs[r] = data + static_cast<std::size_t>(r) * cols;
        borrowed = 0;
    }

    // Reshapes like resize, then sets every element to `fill`.
    void create(int newRows, int newCols, T fill) {
        resize(newRows, newCols);
        if (elementCount() == 0) return;
        if (fill == T(0))
            std::memset(data, 0, elementCount() * sizeof(T));
        else
            std::fill(data, data + elementCount(), fill);
    }

    std::size_t elementCount() const { return static_cast<std::size_t>(rows) * cols; }

  private:
    void allocateRowPointers(int count) {
        ownedRows_ = count ? std::make_unique<T*[]>(count) : nullptr;
        rowPtrs = ownedRows_.get();
    }

    void copyFrom(const CTypedMatrix& other) {
        resize(other.rows, other.cols);
        if (elementCount()) std::copy(other.data, other.data + elementCount(), data);
    }

    void swap(CTypedMatrix& other) noexcept {
        std::swap(data, other.data);
        std::swap(rowPtrs, other.rowPtrs);
        std::swap(rows, other.rows);
        std::swap(cols, other.cols);
        std::swap(borrowed, other.borrowed);
        std::swap(ownedData_, other.ownedData_);
        std::swap(ownedRows_, other.ownedRows_);
    }

    std::unique_ptr<T[]> ownedData_;
    std::unique_ptr<T*[]> ownedRows_;
};

}  // namespace zent
