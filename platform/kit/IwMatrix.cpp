/*
 * Solves a square system of linear equations by Gaussian elimination with row exchanges, followed
 * by back substitution. The work is done on copies, so the matrix stays as it is and the caller's
 * solution is touched only once all values are known.
 */
#include "IwMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "KitTolerances.h"

IwMatrix::IwMatrix(ULONG rows, ULONG columns)
    : m_rows(rows), m_columns(columns), m_values(static_cast<size_t>(rows) * columns, 0.0) {}

IwStatus IwMatrix::SolveLinearSystem(const IwTA<double>& rhs, IwTA<double>& solution) const {
    const ULONG n = m_rows;
    if (n == 0 || m_columns != n || rhs.GetSize() != n) return IW_ERR_BAD_ARGUMENT;
    std::vector<double> a = m_values;
    std::vector<double> b(rhs.GetData(), rhs.GetData() + n);
    double largest = 0.0;
    for (double v : a) {
        if (!std::isfinite(v)) return IW_ERR_BAD_ARGUMENT;
        largest = std::max(largest, std::fabs(v));
    }
    for (double v : b)
        if (!std::isfinite(v)) return IW_ERR_BAD_ARGUMENT;
    // The limit scales with the largest entry, so multiplying the whole matrix by a factor does
    // not make it singular. A zero matrix gives the limit 0 and fails the strict comparison below,
    // as does a NaN pivot.
    const double minPivot = kit::kSingularPivotRatio * largest;
    auto at = [&](ULONG r, ULONG c) -> double& { return a[static_cast<size_t>(r) * n + c]; };
    for (ULONG k = 0; k < n; ++k) {
        ULONG pivot = k;
        for (ULONG r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(pivot, k))) pivot = r;
        if (!(std::fabs(at(pivot, k)) > minPivot)) return IW_ERR_SINGULAR;
        if (pivot != k) {
            for (ULONG c = 0; c < n; ++c) std::swap(at(k, c), at(pivot, c));
            std::swap(b[k], b[pivot]);
        }
        for (ULONG r = k + 1; r < n; ++r) {
            const double f = at(r, k) / at(k, k);
            if (f == 0.0) continue;
            for (ULONG c = k; c < n; ++c) at(r, c) -= f * at(k, c);
            b[r] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    // The index is unsigned, so it is tested before it is decremented: for n = 3 the rows run 2,
    // 1, 0.
    for (ULONG i = n; i-- > 0;) {
        double sum = b[i];
        for (ULONG c = i + 1; c < n; ++c) sum -= at(i, c) * x[c];
        x[i] = sum / at(i, i);
    }
    if (solution.SetSize(n) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    for (ULONG i = 0; i < n; ++i) solution[i] = x[i];
    return IW_SUCCESS;
}
