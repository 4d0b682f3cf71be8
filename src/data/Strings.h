#pragma once

// Holds no members.
class Strings {};
