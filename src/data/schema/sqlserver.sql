-- The recipe database, server kind (Microsoft SQL Server).
-- Case and accents in comparisons follow the database's own collation.

CREATE TABLE [Group] (
    groupID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Group PRIMARY KEY,
    name NVARCHAR(255) NOT NULL,
    description NVARCHAR(MAX) NULL
);

CREATE TABLE [Type] (
    typeID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Type PRIMARY KEY,
    groupID INT NOT NULL CONSTRAINT FK_Type_Group REFERENCES [Group] (groupID),
    name NVARCHAR(255) NOT NULL,
    description NVARCHAR(MAX) NULL
);
CREATE INDEX IX_Type_groupID ON [Type] (groupID);

CREATE TABLE [Source] (
    sourceID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Source PRIMARY KEY,
    name NVARCHAR(255) NOT NULL,
    description NVARCHAR(MAX) NULL
);

CREATE TABLE [Unit] (
    unitID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Unit PRIMARY KEY,
    name NVARCHAR(255) NOT NULL,
    description NVARCHAR(MAX) NULL
);

CREATE TABLE [Ingredient] (
    ingredientID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Ingredient PRIMARY KEY,
    name NVARCHAR(255) NOT NULL,
    description NVARCHAR(MAX) NULL
);

CREATE TABLE [Recipe] (
    recipeID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Recipe PRIMARY KEY,
    typeID INT NOT NULL CONSTRAINT FK_Recipe_Type REFERENCES [Type] (typeID),
    sourceID INT NOT NULL CONSTRAINT FK_Recipe_Source REFERENCES [Source] (sourceID),
    title NVARCHAR(255) NOT NULL
);
CREATE INDEX IX_Recipe_typeID ON [Recipe] (typeID);
CREATE INDEX IX_Recipe_sourceID ON [Recipe] (sourceID);

CREATE TABLE [Section] (
    sectionID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_Section PRIMARY KEY,
    title NVARCHAR(255) NULL,
    instructions NVARCHAR(MAX) NOT NULL
);

CREATE TABLE [RecipeSection] (
    recipeSectionID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_RecipeSection PRIMARY KEY,
    recipeID INT NOT NULL CONSTRAINT FK_RecipeSection_Recipe REFERENCES [Recipe] (recipeID),
    sectionID INT NOT NULL CONSTRAINT FK_RecipeSection_Section REFERENCES [Section] (sectionID),
    place SMALLINT NOT NULL
);
CREATE INDEX IX_RecipeSection_recipeID ON [RecipeSection] (recipeID);
CREATE INDEX IX_RecipeSection_sectionID ON [RecipeSection] (sectionID);

CREATE TABLE [SectionIngredient] (
    sectionIngredientID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_SectionIngredient PRIMARY KEY,
    sectionID INT NOT NULL CONSTRAINT FK_SectionIngredient_Section REFERENCES [Section] (sectionID),
    ingredientID INT NOT NULL
        CONSTRAINT FK_SectionIngredient_Ingredient REFERENCES [Ingredient] (ingredientID),
    unitID INT NOT NULL CONSTRAINT FK_SectionIngredient_Unit REFERENCES [Unit] (unitID),
    amount SMALLINT NOT NULL
);
CREATE INDEX IX_SectionIngredient_sectionID ON [SectionIngredient] (sectionID);
CREATE INDEX IX_SectionIngredient_ingredientID ON [SectionIngredient] (ingredientID);
CREATE INDEX IX_SectionIngredient_unitID ON [SectionIngredient] (unitID);
