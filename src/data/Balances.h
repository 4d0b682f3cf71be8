#pragma once

// Arithmetic of the two money balances ("TotalCoins", "MoneyInBank"): 32-bit
// signed values that stop at the limits instead of wrapping.
class Balances {
public:
    // balance + change, held to the 32-bit range.
    static int Add(int balance, long long change);
};
