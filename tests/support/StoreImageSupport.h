#pragma once
// The sample images live with the image builder, so that the tests, the
// benchmarks and the fuzz seeds are made from one description.
#include "SampleImages.h"
