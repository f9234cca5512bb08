/*
 * Checks the storage rules of a matrix that keeps its elements in one block and reaches them
 * through a table of row pointers. The tests compare raw pointers before and after a call to tell
 * whether memory was reused, and write through one object to see whether another changes. Whenever
 * the shape changes, the row pointers must match it again.
 */
#include <gtest/gtest.h>

#include "zent/typed_matrix.h"

namespace {

using zent::CTypedMatrix;

// Every row pointer must start its row inside the one element block.
template <typename T>
void expectRowPointersMatchShape(const CTypedMatrix<T>& m) {
    // Row r starts r * cols elements into the block, so in a 3 x 4 matrix row 2 starts at element
    // 8.
    for (int r = 0; r < m.rows; ++r)
        EXPECT_EQ(m.rowPtrs[r], m.data + r * m.cols) << "row " << r;
}

TEST(TypedMatrixTest, DefaultAndEmptyCopiesHoldNoMemory) {
    const CTypedMatrix<double> empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.rowPtrs, nullptr);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.colCount(), 0);
    const CTypedMatrix<double> copy(empty);
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.rowPtrs, nullptr);
}

TEST(TypedMatrixTest, ResizeKeepsTheElementsWhenTheirCountIsUnchanged) {
    CTypedMatrix<int> m(2, 6, 7);
    int* const elements = m.data;
    m.resize(3, 4);  // same 12 elements, new row count: only the row pointers change
    EXPECT_EQ(m.data, elements);
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(m.cols, 4);
    expectRowPointersMatchShape(m);
    // Row 2, column 3 is element 2 * 4 + 3 = 11, the last of the twelve, so the old fill value is
    // still reachable.
    EXPECT_EQ(m.rowPtrs[2][3], 7);

    // Asking for the current shape again must leave even the row pointer table in place.
    int** const rowPointers = m.rowPtrs;
    m.resize(3, 4);
    EXPECT_EQ(m.rowPtrs, rowPointers);

    m.resize(5, 5);
    EXPECT_EQ(m.rows * m.cols, 25);
    expectRowPointersMatchShape(m);
    m.rowPtrs[4][4] = 1;  // the new block holds all 25 elements
    EXPECT_EQ(m.data[24], 1);
}

TEST(TypedMatrixTest, CreateFillsEveryElementEvenWithoutReshaping) {
    CTypedMatrix<float> m(3, 2, 2.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.data[i], 2.5f);
    m.create(3, 2, 0.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.data[i], 0.0f);
    // Six elements again but in rows of three, so both the row pointers and the values have to
    // change.
    m.create(2, 3, -1.0f);
    expectRowPointersMatchShape(m);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.data[i], -1.0f);
    EXPECT_EQ(m.borrowed, 0);
}

TEST(TypedMatrixTest, CopiesAreDeep) {
    CTypedMatrix<unsigned char> original(2, 3, 4);
    CTypedMatrix<unsigned char> copy(original);
    EXPECT_NE(copy.data, original.data);
    expectRowPointersMatchShape(copy);
    copy.rowPtrs[1][2] = 9;
    EXPECT_EQ(original.rowPtrs[1][2], 4);

    // Assignment must be as deep as copy construction: a later write to the source leaves the
    // assigned matrix at 4.
    CTypedMatrix<unsigned char> assigned;
    assigned = copy;
    copy.rowPtrs[0][0] = 1;
    EXPECT_EQ(assigned.rowPtrs[1][2], 9);
    EXPECT_EQ(assigned.rowPtrs[0][0], 4);
    expectRowPointersMatchShape(assigned);
}

TEST(TypedMatrixTest, ElementSizeAndShapeThroughTheBase) {
    const CTypedMatrix<unsigned char> bytes(2, 3, 0);
    const CTypedMatrix<int> ints(4, 1, 0);
    const CTypedMatrix<float> floats(1, 1, 0);
    const CTypedMatrix<double> doubles(0, 0, 0);
    // The table holds references to the base class, so the calls go through CMatrix, and the
    // matrices are named locals that outlive it.
    const struct {
        const zent::CMatrix& matrix;
        int elementSize, rows, cols;
    } cases[] = {{bytes, 1, 2, 3}, {ints, 4, 4, 1}, {floats, 4, 1, 1}, {doubles, 8, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.matrix.elementSize(), c.elementSize);
        EXPECT_EQ(c.matrix.rowCount(), c.rows);
        EXPECT_EQ(c.matrix.colCount(), c.cols);
    }
}

}  // namespace
