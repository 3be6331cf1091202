-- The recipe database, file kind (SQLite).
-- AUTOINCREMENT keeps a key from ever being handed out twice, even after the newest row is
-- deleted: a key lives on in tree nodes and in the hand-back from dialogs, so a reused one could
-- point at the wrong row.
-- Names and titles compare with NOCASE, which the program replaces with its Slovenian order on
-- every connection. They get no index: an index would be sorted by one rule and read by another
-- when a plain SQLite tool opens the file.

CREATE TABLE [Group] (
    groupID INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL COLLATE NOCASE,
    description TEXT
);

CREATE TABLE [Type] (
    typeID INTEGER PRIMARY KEY AUTOINCREMENT,
    groupID INTEGER NOT NULL REFERENCES [Group] (groupID),
    name TEXT NOT NULL COLLATE NOCASE,
    description TEXT
);
CREATE INDEX TypeGroupID ON [Type] (groupID);

CREATE TABLE [Source] (
    sourceID INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL COLLATE NOCASE,
    description TEXT
);

CREATE TABLE [Unit] (
    unitID INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL COLLATE NOCASE,
    description TEXT
);

CREATE TABLE [Ingredient] (
    ingredientID INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL COLLATE NOCASE,
    description TEXT
);

CREATE TABLE [Recipe] (
    recipeID INTEGER PRIMARY KEY AUTOINCREMENT,
    typeID INTEGER NOT NULL REFERENCES [Type] (typeID),
    sourceID INTEGER NOT NULL REFERENCES [Source] (sourceID),
    title TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX RecipeTypeID ON [Recipe] (typeID);
CREATE INDEX RecipeSourceID ON [Recipe] (sourceID);

CREATE TABLE [Section] (
    sectionID INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT COLLATE NOCASE,
    instructions TEXT NOT NULL
);

CREATE TABLE [RecipeSection] (
    recipeSectionID INTEGER PRIMARY KEY AUTOINCREMENT,
    recipeID INTEGER NOT NULL REFERENCES [Recipe] (recipeID),
    sectionID INTEGER NOT NULL REFERENCES [Section] (sectionID),
    place SMALLINT NOT NULL
);
CREATE INDEX RecipeSectionRecipeID ON [RecipeSection] (recipeID);
CREATE INDEX RecipeSectionSectionID ON [RecipeSection] (sectionID);

CREATE TABLE [SectionIngredient] (
    sectionIngredientID INTEGER PRIMARY KEY AUTOINCREMENT,
    sectionID INTEGER NOT NULL REFERENCES [Section] (sectionID),
    ingredientID INTEGER NOT NULL REFERENCES [Ingredient] (ingredientID),
    unitID INTEGER NOT NULL REFERENCES [Unit] (unitID),
    amount SMALLINT NOT NULL
);
CREATE INDEX SectionIngredientSectionID ON [SectionIngredient] (sectionID);
CREATE INDEX SectionIngredientIngredientID ON [SectionIngredient] (ingredientID);
CREATE INDEX SectionIngredientUnitID ON [SectionIngredient] (unitID);
