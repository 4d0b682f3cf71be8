#include "shell/TestRun.h"

#include "platform/engine/Engine.h"

void TestRun::onStart() {
    if (!isTestRun) return;
    engine().prefs().setInt("MoneyInBank", MoneyForTest);
    engine().log().info("Money Added");
}
