#include "ui/controls/response_chart.h"

#include <gtest/gtest.h>
