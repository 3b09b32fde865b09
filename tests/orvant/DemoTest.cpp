// The bundled demo (`make demo`: examples/run-demo.sh with the build folder) runs
// and prints the frame of the example's slot outline.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "OrvantProcess.h"

namespace {

TEST(Demo, RunsTheBundledExample)
{
    const std::string command = std::string("sh '") + DEMO_SCRIPT + "' '" + BUILD_DIR + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    const std::string marker = "prints:\n";
    const std::size_t printed = output.find(marker);
    ASSERT_NE(printed, std::string::npos) << output;
    const std::vector<double> numbers = orvanttest::NumbersIn(output.substr(printed + marker.size()));
    // The entity type, then two frames of the plane (-2x + 2y + z) / 3 = 50 / 3.
    ASSERT_EQ(numbers.size(), 19u) << output;
    EXPECT_EQ(numbers[0], 2.0);
    for (int frame = 0; frame < 2; ++frame) {
        const double* o = &numbers[1 + 9 * frame];
        EXPECT_NEAR((-2 * o[0] + 2 * o[1] + o[2]) / 3, 50.0 / 3, 1e-9);
        for (int axis = 1; axis <= 2; ++axis) {
            const double* a = o + 3 * axis;
            EXPECT_NEAR(-2 * a[0] + 2 * a[1] + a[2], 0.0, 1e-9);
            EXPECT_NEAR(std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), 1.0, 1e-9);
        }
    }
}

}  // namespace
