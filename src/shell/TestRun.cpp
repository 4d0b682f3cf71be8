/*
 * Overwrites the stored bank balance with MoneyForTest when isTestRun is set.
 */
#include "shell/TestRun.h"

#include "data/Prefs.h"
#include "platform/engine/Engine.h"

void TestRun::onStart() {
    if (!isTestRun) return;
    engine().prefs().setInt(Prefs::MoneyInBank, MoneyForTest);
    engine().log().info("Money Added");
}
