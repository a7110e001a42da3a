// Objects and areas test support: common helpers of the area fixtures.
