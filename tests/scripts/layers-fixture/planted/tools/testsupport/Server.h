// A loopback server for tests.
#pragma once
