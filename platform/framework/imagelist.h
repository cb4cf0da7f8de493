#pragma once
// An image list: images of one size, cut from a bitmap resource with one colour made
// transparent; and the one drag image of the application, which follows the cursor while a
// view drags something.

#include "dc.h"
#include "wintypes.h"

#include <QPixmap>

#include <vector>

class CView;

class CImageList {
public:
    // The images of bitmap resource nBitmapID, a strip of images cx pixels wide, with crMask
    // transparent; what the list held before is replaced. nGrow is how far the list grows
    // when images are added, which needs no saying here. FALSE when there is no such bitmap.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // An empty list of images cx by cy.
    BOOL Create(int cx, int cy);
    int Add(const QPixmap& image);  // its index
    int GetImageCount() const { return int(m_images.size()); }
    CSize GetImageSize() const { return m_size; }
    // Null for an index the list does not hold.
    QPixmap GetImage(int index) const;

    // The drag image: nImage of this list with its hot spot, the point of the image that
    // sits at the cursor. FALSE for an image the list does not hold. The drag keeps its own
    // copy, so the list may go at once.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    // Shows the drag image at a client point of the view and locks it to that view: later
    // points are the view's client points too.
    static BOOL DragEnter(CView* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragLeave(CView* pWndLock);
    static void EndDrag();

private:
    CSize m_size;
    std::vector<QPixmap> m_images;
};
