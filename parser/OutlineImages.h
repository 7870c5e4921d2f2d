#pragma once
// The indexes of the outline tree's 23 images.

namespace veltrane {

enum OutlineImage : int {
  kImageDefault = 0,  // a node whose image is never set: the placeholder
  kImageClass = 1,
  kImageImplementation = 2,
  kImageProcedure = 3,
  kImageFunction = 4,
  kImageConstructor = 5,
  kImageDestructor = 6,
  kImageClassProcedure = 7,
  kImageClassFunction = 8,
  kImageInterface = 9,
  kImageRecord = 10,
  kImagePrivate = 11,  // then protected, public and published, in that order
  kImageProtected = 12,
  kImagePublic = 13,
  kImagePublished = 14,
  kImageProject = 15,
  kImageUnit = 16,
  kImageFormUnit = 17,
  kImagePackage = 18,
  kImageFolder = 19,
  kImageFolderOpen = 20,
  kImageVclSource = 21,
  kImageAbout = 22,
  kImageCount = 23,
};

}  // namespace veltrane
