#pragma once

#include <QImage>

// Bitmap 133, the tree's images: a strip of three 16 x 16 images on white, which the tree
// shows transparent: a closed folder, an open folder and a blank page.
QImage drawDirectoryImages();
