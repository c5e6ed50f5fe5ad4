#pragma once
// Measuring a picture file by its header before a decoder reads it, for every reader of pictures
// from outside: the picture objects and the images that texture brushes tile.
class QIODevice;

// What a header alone refuses: a size beyond the reader's limit, which the toolkit does not
// always report, or more pixels than the file can hold in the form its header gives. None for
// anything it does not measure.
enum class PictureRefusal { None, Unreadable, TooLarge };

// The reader's own limit on a picture's size.
using PictureSizeCheck = bool (*)(long long width, long long height);

// Reads ahead only: the device stays where it was, for the decoder.
PictureRefusal PictureRefusalByHeader(QIODevice* device, PictureSizeCheck sizeAcceptable);
