#pragma once
#include "IwCurve.h"
#include "IwTA.h"

namespace Orvant {

// Guard over one kit curve array that the handler owns for a call, or over none.
// When the guard ends (a return or an exception), every non-null curve of the array
// is deleted through its virtual destructor, each entry is set to null, the array's
// storage is released and its size set to 0; the array object itself is left to its
// owner. A guard over no array does nothing. The array must outlive the guard.
class DeleteCurves {
  public:
    explicit DeleteCurves(IwTA<IwCurve*>* curves = nullptr) noexcept : m_curves(curves) {}
    DeleteCurves(const DeleteCurves&) = delete;
    DeleteCurves& operator=(const DeleteCurves&) = delete;
    ~DeleteCurves();

  private:
    IwTA<IwCurve*>* m_curves;
};

}  // namespace Orvant
