// A value is safe once its setter returns: a child process writes and is killed with SIGKILL,
// and the parent reads everything back from the file.
#include "store_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {
using store_test::StoreDirTest;

TEST_F(StoreDirTest, EveryValueSurvivesAKillRightAfterItsSetter) {
    const auto child = store_test::RunInChild([this]() -> std::string {
        auto s = Open();
        s->SetInt("coins", 1234);
        s->SetFloat("volume", 0.625f);
        s->SetString("truck", "Crusher");
        s->SetInt("coins", 1300);  // an overwrite must land too
        s->DeleteKey("truck2");
        s->SetString("last", "written just before the kill");
        raise(SIGKILL);
        return "not killed";
    });
    ASSERT_EQ(child.signal, SIGKILL) << child.report;

    auto s = Open();
    EXPECT_TRUE(s->Persistent());
    EXPECT_EQ(s->GetInt("coins"), 1300);
    EXPECT_EQ(s->GetFloat("volume"), 0.625f);
    EXPECT_EQ(s->GetString("truck"), "Crusher");
    EXPECT_EQ(s->GetString("last"), "written just before the kill");
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(MovedAside().empty());
}

// The parent kills the child while it is writing as fast as it can: every value the child had
// confirmed is there, any later one is whole or absent, and the file opens without damage.
TEST_F(StoreDirTest, KillDuringAStreamOfWritesLosesNothingConfirmed) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto s = Open();
        for (int i = 0;; ++i) {
            s->SetInt("n" + std::to_string(i), i * 3);
            s->SetString("s" + std::to_string(i), std::string(64 + i % 50, 'x'));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int confirmed = -1, i = 0;
    while (confirmed < 300 && read(fds[0], &i, sizeof i) == sizeof i) confirmed = i;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(confirmed, 300);

    auto s = Open();
    for (int k = 0; k <= confirmed; ++k) {
        ASSERT_EQ(s->GetInt("n" + std::to_string(k), -1), k * 3) << k;
        ASSERT_EQ(s->GetString("s" + std::to_string(k)), std::string(64 + k % 50, 'x')) << k;
    }
    for (int k = confirmed + 1; s->HasKey("n" + std::to_string(k)); ++k) {
        EXPECT_EQ(s->GetInt("n" + std::to_string(k)), k * 3);
        const std::string v = s->GetString("s" + std::to_string(k), std::string(64 + k % 50, 'x'));
        EXPECT_EQ(v, std::string(64 + k % 50, 'x'));
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
