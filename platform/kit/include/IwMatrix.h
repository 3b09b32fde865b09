#pragma once
#include <vector>

#include "IwStatus.h"
#include "IwTA.h"

// A dense rows x columns matrix of doubles, all zero at construction. A plain value
// type (not an IwObject).
class IwMatrix {
  public:
    IwMatrix(ULONG rows, ULONG columns);

    ULONG GetNumberRows() const { return m_rows; }
    ULONG GetNumberColumns() const { return m_columns; }
    // Entries by zero-based row and column; out-of-range indices are not checked.
    double GetValue(ULONG row, ULONG column) const { return m_values[row * m_columns + column]; }
    void SetValue(ULONG row, ULONG column, double value) { m_values[row * m_columns + column] = value; }

    // Solves A x = rhs for a square A by Gaussian elimination with partial
    // pivoting; `solution` receives x (its size set to the row count).
    // IW_ERR_BAD_ARGUMENT: A not square or empty, rhs of another size, or an entry
    // that is not finite. IW_ERR_SINGULAR (solution unchanged): a pivot at most
    // 1e-12 times the largest entry of A, as for rows that are (up to rounding)
    // linearly dependent.
    IwStatus SolveLinearSystem(const IwTA<double>& rhs, IwTA<double>& solution) const;

  private:
    ULONG m_rows;
    ULONG m_columns;
    std::vector<double> m_values;
};
